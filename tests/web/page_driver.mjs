// Driving the page in Debian's chromium, for its test and its benchmark: the
// server on 127.0.0.1, the browser with a profile of its own, and the keys a
// user presses to get past the title and the map question.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

export function findChromium() {
  if (process.env.LARVIUM_CHROMIUM && fs.existsSync(process.env.LARVIUM_CHROMIUM)) {
    return process.env.LARVIUM_CHROMIUM;
  }
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (Debian package chromium)');
}

// Only what is needed of the browser: no network of its own, no updates.
export const BROWSER_FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                       '--disable-background-networking', '--disable-component-update',
                       '--disable-sync'];

// --- the server ---

export function startServer(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                     '--directory', folder], { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + seen)), 10000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) {
        clearTimeout(timer);
        resolve({ server, url: `http://127.0.0.1:${m[1]}/larvium.html` });
      }
    });
    server.stderr.on('data', () => {});  // the request log
    server.on('exit', (code) => reject(new Error('the server ended: ' + code)));
    // However this process ends, the server ends with it.
    const stop = () => server.kill();
    process.on('exit', stop);
    for (const [signal, number] of [['SIGHUP', 1], ['SIGINT', 2], ['SIGTERM', 15]]) {
      process.on(signal, () => {
        stop();
        process.exit(128 + number);
      });
    }
  });
}

// --- the browser and the page ---

export function openBrowser(profile, executablePath = findChromium()) {
  return chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: BROWSER_FLAGS, acceptDownloads: true,
    viewport: { width: 1000, height: 800 },
  });
}

export async function until(page, what, test, arg, timeout = 60000) {
  try {
    const handle = await page.waitForFunction(test, arg, { timeout, polling: 20 });
    return await handle.jsonValue();
  } catch (e) {
    const state = await page.evaluate(() => window.larviumTest && [larviumTest.state,
                                             larviumTest.consoleText().slice(-300)]).catch(() => '');
    throw new Error(`waited for ${what}: ${e.message.split('\n')[0]} (page: ${JSON.stringify(state)})`);
  }
}

export const waitingFor = (page, kind) =>
  until(page, `the program to wait for a ${kind} key`,
        (k) => window.larviumTest && larviumTest.state === 'running' && larviumTest.waitingForKey() === k,
        kind);

export async function key(page, name) {
  await page.focus('#canvas');
  await page.keyboard.press(name);
}

// The title: once the logo has faded in (its palette stands still), a key
// ends its hold.  A key during the fade would only end the fade.
export async function passTitle(page) {
  await until(page, 'the logo', () => window.larviumTest && larviumTest.state === 'running' &&
                                      larviumTest.colourRegisters().some((c) => c > 0));
  let before = '';
  for (;;) {
    const now = JSON.stringify(await page.evaluate(() => larviumTest.colourRegisters()));
    if (now === before) break;
    before = now;
    await page.waitForTimeout(400);
  }
  await key(page, 'Space');
}

// The map question: Enter keeps the map.
export async function passMapQuestion(page) {
  await waitingFor(page, 'display');
  await key(page, 'Enter');
}

export async function openPage(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('  page error: ' + e.message));
  if (process.env.DEBUG) page.on('console', (m) => console.log('  page: ' + m.text()));
  await page.goto(url);
  return page;
}

