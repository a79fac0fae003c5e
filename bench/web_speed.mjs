// The web build beside the desktop one, in one run: the simulation's ticks a
// second under node against the desktop program's, each on one core; the
// page's CPU while it runs paced at the 18.2 Hz clock in Debian's chromium;
// and the size of the files the page loads, compressed as a web server would.
//
//   node bench/web_speed.mjs [--ticks N] [--rounds R] [--seconds S] BUILD_DIR BUILD_WEB_DIR
//
// Each speed round runs a new world (--seed 7) for N ticks (default 20000),
// the desktop program and then the node build, pinned to the same core with
// taskset; the figure is the run summary's ticks_per_second, the median of R
// rounds (default 3).  The page runs a new world for S seconds (default 20)
// after its title and map question; its CPU is the user and system time of
// every browser process over that time, in per cent of one core.  The
// machine's load is printed first: compare only figures of one run.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { openBrowser, openPage, passMapQuestion, passTitle, startServer, until }
  from '../tests/web/page_driver.mjs';

const options = { ticks: 20000, rounds: 3, seconds: 20 };
const rest = [];
for (let i = 2; i < process.argv.length; ++i) {
  const arg = process.argv[i];
  const name = arg.replace(/^--/, '');
  if (arg.startsWith('--') && name in options) {
    options[name] = Number(process.argv[++i]);
    if (!(options[name] > 0)) throw new Error(`${arg} needs a number above 0`);
  } else {
    rest.push(arg);
  }
}
const [build, buildWeb] = rest.map((p) => path.resolve(p));
if (!buildWeb) {
  console.error('usage: node bench/web_speed.mjs [--ticks N] [--rounds R] [--seconds S] ' +
                'BUILD_DIR BUILD_WEB_DIR');
  process.exit(2);
}
const top = fs.mkdtempSync(path.join(os.tmpdir(), 'larvium-web-bench-'));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

console.log(`load average ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}, ` +
            `${os.cpus().length} cores`);

// --- ticks a second, one core each ---

const core = String(os.cpus().length - 1);
function ticksPerSecond(command, args) {
  const folder = fs.mkdtempSync(path.join(top, 'run-'));
  const r = spawnSync('taskset', ['-c', core, command, ...args, '--headless', '--seed', '7', '--new',
                                  '--ticks', String(options.ticks), '--quiet', '--summary', 's.json'],
                      { cwd: folder, input: '' });
  if (r.status !== 0) throw new Error(`${command}: exit ${r.status}: ${r.stderr}`);
  return JSON.parse(fs.readFileSync(path.join(folder, 's.json'), 'utf8')).ticks_per_second;
}
const native = [];
const web = [];
for (let round = 0; round < options.rounds; ++round) {
  native.push(ticksPerSecond(path.join(build, 'larvium'), []));
  web.push(ticksPerSecond(process.execPath, [path.join(buildWeb, 'larvium.js')]));
}
const nativeRate = median(native);
const webRate = median(web);
console.log(`\nticks a second, ${options.ticks} ticks from a new world, one core, ` +
            `median of ${options.rounds}:`);
console.log(`  desktop program  ${nativeRate.toFixed(0).padStart(7)}`);
console.log(`  node build       ${webRate.toFixed(0).padStart(7)}   ` +
            `${(webRate / nativeRate).toFixed(2)} x the desktop program's`);

// --- the page's CPU while paced ---

function descendants(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (e) {}  // gone meanwhile
  }
  const found = [];
  const stack = [root];
  while (stack.length) {
    for (const child of children.get(stack.pop()) || []) {
      found.push(child);
      stack.push(child);
    }
  }
  return found;
}

// User and system time in clock ticks of the processes, by kind (renderer,
// gpu-process, ..., or browser for the main one).
function cpuTimes(pids) {
  const times = {};
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmdline.includes('chrom')) continue;
      const kind = (/--type=([a-z-]+)/.exec(cmdline) || [null, 'browser'])[1];
      times[kind] = (times[kind] || 0) + Number(fields[11]) + Number(fields[12]);
    } catch (e) {}
  }
  return times;
}

const { server, url } = await startServer(buildWeb);
let context;
try {
  context = await openBrowser(path.join(top, 'profile'));
  const page = await openPage(context, url + '?args=--seed%207%20--new');
  await passTitle(page);
  await passMapQuestion(page);
  await until(page, 'the world', () => larviumTest.tick() >= 5);
  const pids = descendants(process.pid).filter((pid) => pid !== server.pid);
  const hz = 100;  // USER_HZ on Linux
  const before = cpuTimes(pids);
  const tickBefore = await page.evaluate(() => larviumTest.tick());
  const start = Date.now();
  await page.waitForTimeout(options.seconds * 1000);
  const after = cpuTimes(pids);
  const tickAfter = await page.evaluate(() => larviumTest.tick());
  const seconds = (Date.now() - start) / 1000;
  console.log(`\nthe page paced (viewport, a new world), ${seconds.toFixed(1)} s: ` +
              `${((tickAfter - tickBefore) / seconds).toFixed(1)} ticks a second`);
  let total = 0;
  for (const kind of Object.keys(after).sort()) {
    const share = (100 * (after[kind] - (before[kind] || 0))) / hz / seconds;
    total += share;
    console.log(`  ${kind.padEnd(16)} ${share.toFixed(1).padStart(5)} % of a core`);
  }
  console.log(`  ${'all'.padEnd(16)} ${total.toFixed(1).padStart(5)} % of a core`);
} finally {
  if (context) await context.close();
  server.kill();
}

// --- what the page loads ---

const PAGE_FILES = ['larvium.html', 'larvium-page.js', 'larvium.js', 'larvium.wasm',
                    'Larvium.IDF', 'Larvium.IMG'];
console.log('\nthe files the page loads, bytes (gzip -9 as a server would send them):');
let raw = 0;
let packed = 0;
for (const name of PAGE_FILES) {
  const bytes = fs.readFileSync(path.join(buildWeb, name));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`  ${name.padEnd(16)} ${String(bytes.length).padStart(8)} ${String(gz).padStart(8)}`);
}
console.log(`  ${'all'.padEnd(16)} ${String(raw).padStart(8)} ${String(packed).padStart(8)}` +
            `   (${(packed / 1024).toFixed(0)} KiB compressed)`);

fs.rmSync(top, { recursive: true, force: true });
