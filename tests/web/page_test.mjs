// The page in a real browser: Debian's chromium, driven by playwright-core,
// loads build-web/ from a server on 127.0.0.1 that this test starts and stops,
// and is played with keys as a user would: the title, the map question, the
// screen against the desktop program's, the about box (F1), quitting and saving, the
// start-up question after a reload and after the browser restarts, a second
// tab, and the save carried to the desktop program and back.
//
//   node page_test.mjs BUILD_WEB NATIVE_LARVIUM NATIVE_REFERENCE
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { key, openBrowser, openPage, passMapQuestion, passTitle, startServer, until, waitingFor }
  from './page_driver.mjs';

const [buildWeb, nativeProgram, nativeReference] = process.argv.slice(2).map((p) => path.resolve(p));
if (!nativeReference) {
  console.error('usage: node page_test.mjs BUILD_WEB NATIVE_LARVIUM NATIVE_REFERENCE');
  process.exit(2);
}

const SAVE_QUESTION = 'A saved simulation exists, do you wisth to continue it?';

const top = fs.mkdtempSync(path.join(os.tmpdir(), 'larvium-page-'));
process.on('exit', () => fs.rmSync(top, { recursive: true, force: true }));

const consoleText = (page) => page.evaluate(() => larviumTest.consoleText());
const tick = (page) => page.evaluate(() => larviumTest.tick());

function nativeRun(folder, args) {
  fs.mkdirSync(folder, { recursive: true });
  const r = spawnSync(nativeProgram, ['--headless', ...args], { cwd: folder, input: '' });
  if (r.status !== 0) throw new Error(`larvium ${args.join(' ')}: exit ${r.status}: ${r.stderr}`);
  return r;
}

// --- the steps ---

let passed = 0;
let failed = 0;
async function step(name, body) {
  try {
    await body();
    ++passed;
    console.log(`ok   ${name}`);
    return true;
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}\n  ${e.message}`);
    return false;
  }
}
function check(condition, what) {
  if (!condition) throw new Error(what);
}

const { server, url } = await startServer(buildWeb);
try {
  // A world run to a tick limit, with timing control off once it runs, so
  // that the idle counter shows no time; the desktop program's reference does
  // the same at its first paced wait.
  const fresh = await openBrowser(path.join(top, 'profile-fresh'));
  try {
    const page = await openPage(fresh, url + '?args=--seed%207%20--new%20--ticks%20150');
    await step('the title and the map question pass with keys; after 150 ticks the screen ' +
               'holds the desktop program\'s 64,000 palette indices', async () => {
      await passTitle(page);
      await passMapQuestion(page);
      await until(page, 'the first tick', () => larviumTest.tick() >= 1);
      await key(page, 't');
      await until(page, 'the end of the run', () => larviumTest.state === 'ended');
      const shown = Buffer.from(await page.evaluate(() => larviumTest.screenAtLoopEnd()));
      const referenceFile = path.join(top, 'reference.bin');
      const r = spawnSync(nativeReference, [referenceFile, '--seed', '7', '--new', '--ticks', '150'],
                          { cwd: fs.mkdtempSync(path.join(top, 'reference-')), input: '' });
      check(r.status === 0, `the reference run: exit ${r.status}: ${r.stderr}`);
      const reference = fs.readFileSync(referenceFile);
      check(shown.length === 64000, `the page's screen has ${shown.length} bytes`);
      let differing = 0;
      for (let i = 0; i < 64000; ++i) differing += shown[i] !== reference[i] ? 1 : 0;
      check(differing === 0, `${differing} of 64000 pixels differ from the desktop program's`);
      check(new Set(shown).size > 20, 'the screen is nearly empty');
    });
  } finally {
    await fresh.close();
  }

  // One browser profile through a whole life of the saved world.
  const profile = path.join(top, 'profile');
  let context = await openBrowser(profile);
  // No save yet, so no question; the same address asks it after a reload.
  let page = await openPage(context, url + '?args=--seed%209');
  let savedTick = 0;
  const downloaded = path.join(top, 'downloaded', 'Larvium.SIM');
  const flow = [];

  flow.push(['F1 shows the about box over the still simulation, kept from the browser; ' +
             'the canvas shows the screen through the colour registers', async () => {
    await passTitle(page);
    await passMapQuestion(page);
    await until(page, 'tick 20', () => larviumTest.tick() >= 20);
    // The driver pointer goes to the picture's top left corner, out of the way.
    const box = await page.locator('#canvas').boundingBox();
    await page.mouse.move(box.x + 1, box.y + 1);
    await page.evaluate(() => {
      window.keptFromBrowser = {};
      window.addEventListener('keydown', (e) => { window.keptFromBrowser[e.key] = e.defaultPrevented; });
    });
    const before = Buffer.from(await page.evaluate(() => larviumTest.screen()));
    await key(page, 'F1');
    await page.waitForTimeout(500);
    const t1 = await tick(page);
    await page.waitForTimeout(500);
    const t2 = await tick(page);
    const during = Buffer.from(await page.evaluate(() => larviumTest.screen()));
    check(t1 === t2, `the simulation ran on under the box (tick ${t1}, then ${t2})`);
    check(!during.equals(before), 'the screen did not change');
    check((await page.evaluate(() => window.keptFromBrowser.F1)) === true,
          'the browser was not kept from F1');
    // What the canvas shows is the screen through the registers (the
    // driver pointer in its corner aside).
    const [screen, registers, pixels] = await page.evaluate(
        () => [larviumTest.screen(), larviumTest.colourRegisters(), larviumTest.canvasPixels()]);
    const wide = (c) => ((c & 63) << 2) | ((c & 63) >> 4);
    let wrong = 0;
    for (let y = 0; y < 200; ++y) {
      for (let x = 0; x < 320; ++x) {
        if (x < 32 && y < 32) continue;
        const i = y * 320 + x;
        const c = screen[i] * 3;
        if (pixels[4 * i] !== wide(registers[c]) || pixels[4 * i + 1] !== wide(registers[c + 1]) ||
            pixels[4 * i + 2] !== wide(registers[c + 2])) {
          ++wrong;
        }
      }
    }
    check(wrong === 0, `${wrong} canvas pixels are not the screen's colours`);
    await key(page, 'Escape');
    await until(page, 'the simulation to go on', (t) => larviumTest.tick() > t, t2, 10000);
  }]);

  flow.push(['Alt+Enter fills the screen with the picture at 4:3, and gives the page back',
             async () => {
    const shape = () => page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return [document.fullscreenElement ? document.fullscreenElement.id : '', r.width, r.height];
    });
    const [, w0, h0] = await shape();
    check(Math.abs(w0 / h0 - 4 / 3) < 0.01, `the picture is ${w0}x${h0}`);
    await key(page, 'Alt+Enter');
    await until(page, 'full screen', () => document.fullscreenElement !== null, null, 10000);
    const [full, w1, h1] = await shape();
    check(full === 'screen', 'the full screen is ' + full);
    check(Math.abs(w1 / h1 - 4 / 3) < 0.01, `the full-screen picture is ${w1}x${h1}`);
    await key(page, 'Alt+Enter');
    await until(page, 'the page back', () => document.fullscreenElement === null, null, 10000);
  }]);

  flow.push(['Esc then Y quits and saves; the console shows the banner', async () => {
    await key(page, 'Escape');
    await waitingFor(page, 'display');
    await key(page, 'y');
    await until(page, 'the end', () => larviumTest.state === 'ended');
    check((await page.evaluate(() => larviumTest.exitCode)) === 0, 'the exit code is not 0');
    savedTick = await tick(page);
    check(savedTick >= 20, `saved at tick ${savedTick}`);
    const text = await consoleText(page);
    check(/Larvium v1\.13[^]*Larvium v1\.13/.test(text), 'no banner after the graphics ended');
  }]);

  flow.push(['the downloaded save continues in the desktop program at the saved tick', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
    fs.mkdirSync(path.dirname(downloaded), { recursive: true });
    await download.saveAs(downloaded);
    check(download.suggestedFilename() === 'Larvium.SIM', 'named ' + download.suggestedFilename());
    const folder = path.join(top, 'native-continues');
    fs.mkdirSync(folder);
    fs.copyFileSync(downloaded, path.join(folder, 'Larvium.SIM'));
    const r = nativeRun(folder, ['--seed', '3', '--continue', '--ticks', '5', '--summary', 's.json']);
    const summary = JSON.parse(fs.readFileSync(path.join(folder, 's.json'), 'utf8'));
    check(summary.final_tick === savedTick + 5,
          `the desktop program ended at tick ${summary.final_tick}, not ${savedTick + 5}`);
    check(String(r.stderr).trim() === '', 'the desktop program said: ' + r.stderr);
  }]);

  flow.push(['a reload asks the start-up question in the page; Y continues at the saved tick',
             async () => {
    await page.reload();
    await waitingFor(page, 'console');
    check((await consoleText(page)).includes(SAVE_QUESTION), 'the question is not on the page');
    await key(page, 'y');
    await passTitle(page);
    const first = await until(page, 'the continued world', () => larviumTest.tick() || 0);
    check(first === savedTick || first === savedTick + 1,
          `the world went on from tick ${first}, saved at ${savedTick}`);
    await until(page, 'ticks', (t) => larviumTest.tick() > t + 2, first, 10000);
  }]);

  flow.push(['the world is saved when the page is hidden', async () => {
    const digest = () => page.evaluate(
        () => Module.FS.readFile('/save/Larvium.SIM').reduce((h, b) => (h * 31 + b) >>> 0, 7));
    const before = await digest();
    // The browser hides a page when its tab is left or the window minimised;
    // the page sees it as this event.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await until(page, 'a save', (b) => {
      const now = Module.FS.readFile('/save/Larvium.SIM').reduce((h, x) => (h * 31 + x) >>> 0, 7);
      return now !== b;
    }, before, 10000);
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
    });
    check((await digest()) !== before, 'the save did not change');
  }]);

  flow.push(['a second tab on the same saved world says so and does not start', async () => {
    const second = await openPage(context, url);
    await until(second, 'the refusal', () => window.larviumTest && larviumTest.state === 'refused');
    check((await consoleText(second)).includes('already runs in another tab'), 'no message');
    check(!(await second.evaluate(() => typeof Larvium)).includes('function'),
          'the program was loaded');
    await second.close();
  }]);

  flow.push(['the save survives a browser restart', async () => {
    await context.close();
    context = await openBrowser(profile);
    page = await openPage(context, url);
    await waitingFor(page, 'console');
    check((await consoleText(page)).includes(SAVE_QUESTION), 'the question is not on the page');
  }]);

  flow.push(['a save made by the desktop program loads from a file and continues', async () => {
    const folder = path.join(top, 'native-save');
    nativeRun(folder, ['--seed', '11', '--new', '--ticks', '60']);
    await page.setInputFiles('#load-file', path.join(folder, 'Larvium.SIM'));
    // The page starts again by itself, with the loaded save in place.
    await until(page, 'the loaded save', () => window.larviumTest &&
                larviumTest.consoleText().includes('loaded from a file is in place') &&
                larviumTest.waitingForKey() === 'console');
    await key(page, 'Enter');
    await passTitle(page);
    const first = await until(page, 'the loaded world', () => larviumTest.tick() || 0);
    check(first === 60 || first === 61, `the loaded world went on from tick ${first}, not 60`);
  }]);

  for (const [name, body] of flow) {
    if (!(await step(name, body))) break;  // each step stands on the one before
  }
  await context.close();
} finally {
  server.kill();
  fs.rmSync(top, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
