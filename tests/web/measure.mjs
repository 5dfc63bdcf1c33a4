// The web build's figures, printed as a table, next to the empty SDL2 page
// built the same way:
//   node tests/web/measure.mjs [--runs N] [--trace]
// - the .wasm size, raw and gzipped (level 9);
// - every byte the first visit downloads (the server's response bodies,
//   as sent: .br where the browser takes it, until the menu is up and the
//   2x pictures, which come after the first frame, are in; the service
//   worker's own copy of the build comes after);
// - the time to the first presented frame ("tinytunes: first frame <ms>"),
//   the median of N fresh visits (7) of each page, taken in turn so a
//   machine's load falls on both alike, and the ratio game / empty page.
//   The game's page is opened as a player's is, without ?trace (--trace:
//   with it; its lines cost the console some 30 ms before the first frame);
// - the time to the menu on Chromium's 3G profile (300 ms, 1.44 Mbit/s),
//   on the dense phone's shape (which downloads the 2x pictures after its
//   first frame) and on the same page at one device pixel a CSS pixel (1x
//   pictures only); on the dense one, also the time until its 2x pictures
//   are in;
// - the piano's frame with five fingers held, logic only: the benchmark
//   under Node against the native release build.
import { readFileSync, existsSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import {
  buildDir,
  emptyDir,
  emptyPage,
  gameDir,
  gamePage,
  kDensePicturesIn,
  kShapes,
  kStartTimeoutMs,
  launch,
  openPage,
  serve,
  sourceDir,
} from './harness.mjs';

const runsArg = process.argv.indexOf('--runs');
const runs = runsArg > 0 ? Number(process.argv[runsArg + 1]) : 7;
const traced = process.argv.includes('--trace');
const shape = kShapes['2400x1080']; // 2x pictures
const plainShape = { width: 1200, height: 540, scale: 1 }; // 1x pictures
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

function wasmSizes(dir, page) {
  const file = path.join(dir, page.replace(/\.html$/, '.wasm'));
  if (!existsSync(file)) return null;
  const bytes = readFileSync(file);
  return { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
}

// One first visit, in a browser of its own (nothing compiled or cached
// from an earlier one): first frame time and bytes served until `ready`.
async function visit(server, url, ready) {
  const browser = await launch();
  const view = await openPage(browser, shape);
  try {
    server.resetServed();
    await view.page.goto(url);
    const firstFrame = await view.lines.firstFrame();
    await ready(view);
    return { firstFrame, bytes: server.served(), errors: view.lines.errors };
  } finally {
    await browser.close();
  }
}

// Microseconds per iteration of the five-finger piano frame.
function pianoFrame(command, args) {
  const out = execFileSync(command, [...args, '--benchmark_filter=PianoFrameFiveHeld', '--benchmark_format=json'], {
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'ignore'],
    env: { ...process.env, NODE_OPTIONS: '--no-experimental-fetch' },
  });
  const json = JSON.parse(out.slice(out.indexOf('{')));
  const run = json.benchmarks.find((b) => b.name === 'BM_PianoFrameFiveHeld');
  return run.time_unit === 'us' ? run.real_time : run.real_time / 1000;
}

const rows = [];
const row = (figure, value, target = '') => rows.push([figure, value, target]);

const game = wasmSizes(gameDir, gamePage);
const empty = wasmSizes(emptyDir, emptyPage);
if (game) row('.wasm size, game', `${mb(game.raw)} raw, ${mb(game.gzip)} gzipped`, '<= 3 MB, <= 1.2 MB gzipped');
if (empty) row('.wasm size, empty page', `${mb(empty.raw)} raw, ${mb(empty.gzip)} gzipped`);

{
  const pages = [];
  const toMenu = (view) =>
    view.lines.waitForTrace((line) => line.screen_start === 'rm_menu', { timeout: kStartTimeoutMs });
  if (game) pages.push({ name: 'game', dir: gameDir, page: gamePage, query: traced ? '?trace' : '' });
  if (empty) pages.push({ name: 'empty page', dir: emptyDir, page: emptyPage, query: '' });
  for (const p of pages) p.server = await serve(p.dir);
  try {
    // The bytes: one visit each, the game's to its menu (which needs the trace).
    for (const p of pages) {
      const isGame = p.name === 'game';
      const ready = async (view) => {
        await toMenu(view);
        await view.lines.waitFor((line) => line === kDensePicturesIn, { timeout: kStartTimeoutMs });
      };
      const v = await visit(p.server, p.server.url(p.page + (isGame ? '?trace' : '')), isGame ? ready : async () => {});
      if (v.errors.length) console.error(`${p.page}: ${v.errors.join(' | ')}`);
      if (isGame) row('bytes at the first visit, game at 2400x1080 (to the menu and its 2x pictures, compressed)', mb(v.bytes), '<= 8 MB');
      else row('bytes at the first visit, empty page', mb(v.bytes));
    }
    for (const p of pages) p.times = [];
    for (let i = 0; i < runs; i++) {
      for (const p of pages) {
        const v = await visit(p.server, p.server.url(p.page + p.query), async () => {});
        if (v.errors.length) console.error(`${p.page}: ${v.errors.join(' | ')}`);
        p.times.push(v.firstFrame);
      }
    }
  } finally {
    for (const p of pages) await p.server.close();
  }
  for (const p of pages) {
    p.firstFrame = median(p.times);
    const how = p.name === 'game' ? `, ${traced ? 'with' : 'without'} ?trace` : '';
    const all = p.times.map((t) => t.toFixed(0)).join(' ');
    row(`first frame, ${p.name} (median of ${runs}${how}; ms)`, `${p.firstFrame.toFixed(0)} [${all}]`);
  }
  if (pages.length === 2) {
    row('first frame, game / empty page', (pages[0].firstFrame / pages[1].firstFrame).toFixed(2), '<= 1.5');
  }
}

// The menu on 3G: one visit, from the navigation to the menu's start.
for (const [name, screen] of game ? [['2400x1080, 2x', shape], ['1200x540 at DPR 1, 1x', plainShape]] : []) {
  const server = await serve(gameDir);
  const browser = await launch();
  try {
    const view = await openPage(browser, screen);
    await view.cdp.send('Network.enable');
    await view.cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 300,
      downloadThroughput: 1.44e6 / 8,
      uploadThroughput: 675e3 / 8,
    });
    const started = Date.now();
    await view.page.goto(server.url(`${gamePage}?trace`), { waitUntil: 'commit' });
    await view.lines.waitForTrace((line) => line.screen_start === 'rm_menu', { timeout: 5 * kStartTimeoutMs });
    row(`menu on 3G, game ${name} (s)`, ((Date.now() - started) / 1000).toFixed(1), '<= 15');
    if (screen === shape) {
      await view.lines.waitFor((line) => line === kDensePicturesIn, { timeout: 5 * kStartTimeoutMs });
      row(`2x pictures in on 3G, game ${name} (s)`, ((Date.now() - started) / 1000).toFixed(1));
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

const webBench = path.join(buildDir, 'bench/web/tinytunes_piano_bench.js');
const nativeBench = path.join(sourceDir, 'build/release/bench/tinytunes_bench');
if (existsSync(webBench) && existsSync(nativeBench)) {
  const web = pianoFrame(process.execPath, ['--no-experimental-fetch', webBench]);
  const native = pianoFrame(nativeBench, []);
  row('piano frame, five fingers, logic (us): wasm in Node / native', `${web.toFixed(2)} / ${native.toFixed(2)}`);
  row('piano frame, wasm / native', (web / native).toFixed(2), '<= 3');
} else {
  row('piano frame', `needs ${path.relative(sourceDir, webBench)} and ${path.relative(sourceDir, nativeBench)}`);
}

const widths = [0, 1, 2].map((i) => Math.max(...rows.map((r) => r[i].length), 6));
const line = (cells) => `| ${cells.map((c, i) => c.padEnd(widths[i])).join(' | ')} |`;
console.log(line(['Figure', 'Measured', 'Target']));
console.log(`|${widths.map((w) => '-'.repeat(w + 2)).join('|')}|`);
for (const r of rows) console.log(line(r));
