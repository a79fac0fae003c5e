// The WebAssembly program under node against the desktop program: each run of
// the table, made by both in folders of their own, leaves the same files byte
// for byte (the run summary without its two timing figures).
//
//   node node_matches_native.mjs build-web/larvium.js build/larvium
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [webProgram, nativeProgram] = process.argv.slice(2);
if (!webProgram || !nativeProgram) {
  console.error('usage: node node_matches_native.mjs LARVIUM_JS NATIVE_LARVIUM');
  process.exit(2);
}

// Each run: its options, and the files it leaves to compare.  A run with
// `from` starts in a copy of the folder that run left (its saved world).
const runs = [
  { name: 'seed 7, statistics and genes every tick',
    args: ['--seed', '7', '--new', '--ticks', '300', '--stats', 'stats.csv', '--genes', 'genes.csv'],
    files: ['stats.csv', 'genes.csv', 'Larvium.SIM'] },
  { name: 'seed 123456789, settings, every 40 ticks',
    args: ['--seed', '123456789', '--new', '--ticks', '400', '--set', 'herb-incubation=60',
           '--set', 'min-carnivores=20', '--stats-every', '40', '--stats', 's.csv',
           '--genes', 'g.csv', '--summary', 'summary.json'],
    files: ['s.csv', 'g.csv', 'summary.json', 'Larvium.SIM'] },
  { name: 'seed 31, lineage, tree and gene counts',
    args: ['--seed', '31', '--new', '--ticks', '600', '--stats-every', '100', '--lineage',
           'lineage.csv', '--tree', 'tree.nwk', '--gene-counts', 'counts.csv'],
    files: ['lineage.csv', 'tree.nwk', 'counts.csv', 'Larvium.SIM'] },
  { name: 'seed 2^64-1, no tick at all',
    args: ['--seed', '18446744073709551615', '--new', '--ticks', '0', '--stats', 's.csv',
           '--summary', 'summary.json'],
    files: ['s.csv', 'summary.json', 'Larvium.SIM'] },
  { name: 'seed 7 continued for 250 ticks',
    from: 'seed 7, statistics and genes every tick',
    args: ['--seed', '7', '--continue', '--ticks', '250', '--stats', 'more.csv', '--genes', 'more-genes.csv',
           '--summary', 'summary.json'],
    files: ['more.csv', 'more-genes.csv', 'summary.json', 'Larvium.SIM'] },
  { name: 'seed 5 asked on the console, answered N',
    args: ['--seed', '5', '--ticks', '20', '--stats', 's.csv'], input: 'n',
    from: 'seed 123456789, settings, every 40 ticks',
    files: ['s.csv', 'Larvium.SIM'], console: true },
];

// The summary's figures that measure the machine, not the run.
const TIMING = ['wall_seconds', 'ticks_per_second'];

function comparable(name, bytes) {
  if (!name.endsWith('.json')) return bytes;
  const summary = JSON.parse(bytes.toString('utf8'));
  for (const key of TIMING) {
    if (!(key in summary)) throw new Error(`${name} has no ${key}`);
    delete summary[key];
  }
  return Buffer.from(JSON.stringify(summary));
}

const top = fs.mkdtempSync(path.join(os.tmpdir(), 'larvium-node-'));
const folders = { web: {}, native: {} };

function runIn(side, run) {
  const folder = path.join(top, side, run.name.replace(/[^a-z0-9]+/gi, '-'));
  if (run.from) {
    fs.cpSync(folders[side][run.from], folder, { recursive: true });
  } else {
    fs.mkdirSync(folder, { recursive: true });
  }
  folders[side][run.name] = folder;
  const [command, prefix] =
      side === 'web' ? [process.execPath, [path.resolve(webProgram)]] : [path.resolve(nativeProgram), []];
  const result = spawnSync(command, [...prefix, '--headless', ...run.args],
                           { cwd: folder, input: run.input ?? '', timeout: 120000 });
  return { folder, status: result.status, stdout: result.stdout, stderr: result.stderr };
}

let passed = 0;
let failed = 0;
for (const run of runs) {
  const faults = [];
  const web = runIn('web', run);
  const native = runIn('native', run);
  for (const [side, r] of [['web', web], ['native', native]]) {
    if (r.status !== 0) faults.push(`${side} exit ${r.status}: ${String(r.stderr).trim()}`);
  }
  if (run.console && !web.stdout.equals(native.stdout)) {
    faults.push('the console lines differ');
  }
  for (const name of run.files) {
    const a = path.join(web.folder, name);
    const b = path.join(native.folder, name);
    if (!fs.existsSync(a) || !fs.existsSync(b)) {
      faults.push(`${name}: missing (${fs.existsSync(a) ? '' : 'web '}${fs.existsSync(b) ? '' : 'native'})`);
      continue;
    }
    const x = comparable(name, fs.readFileSync(a));
    const y = comparable(name, fs.readFileSync(b));
    if (!x.equals(y)) {
      let at = 0;
      while (at < x.length && at < y.length && x[at] === y[at]) ++at;
      faults.push(`${name}: differs from byte ${at} (${x.length} and ${y.length} bytes)`);
    }
  }
  if (faults.length) {
    ++failed;
    console.log(`FAIL ${run.name}\n  ${faults.join('\n  ')}`);
  } else {
    ++passed;
    console.log(`ok   ${run.name}`);
  }
}

// What this build cannot make is refused before anything runs.
for (const option of ['--screenshot', '--plot', '--gene-plot']) {
  const folder = fs.mkdtempSync(path.join(top, 'refused-'));
  const r = spawnSync(process.execPath, [path.resolve(webProgram), '--headless', '--ticks', '5',
                                         option, 'out.png'], { cwd: folder });
  const line = String(r.stderr).trim();
  const lines = line.split('\n').length;
  if (r.status === 2 && lines === 1 && line.includes(option) && fs.readdirSync(folder).length === 0) {
    ++passed;
    console.log(`ok   ${option} refused: ${line}`);
  } else {
    ++failed;
    console.log(`FAIL ${option}: exit ${r.status}, ${lines} line(s): ${line}`);
  }
}

fs.rmSync(top, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
