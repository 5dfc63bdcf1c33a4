// The browser tests' harness: a static server for the build's pages,
// Debian's Chromium through playwright-core, the page's console as lines
// to wait on, touches through the DevTools protocol, and pictures.
import { createServer } from 'node:http';
import { createReadStream, existsSync, readFileSync, statSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = process.env.TINYTUNES_WEB_BUILD ?? path.join(sourceDir, 'build/web');
export const gameDir = path.join(buildDir, 'app');
export const gamePage = 'tinytunes.html';
export const emptyDir = path.join(buildDir, 'bench/web');
export const emptyPage = 'empty_page.html';

// How long a page may take to start, or the game to answer an input; long
// enough for a loaded machine, short enough that a hang fails the run.
export const kStartTimeoutMs = 60_000;
// The line a dense page logs once its 2x pictures are in (they come after
// its first frame).
export const kDensePicturesIn = 'tinytunes: 2x pictures in';
export const kAnswerTimeoutMs = 10_000;

const kMimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.ogg': 'audio/ogg',
  '.gz': 'application/gzip',
  '.sig': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// A file's .br or .gz copy beside it, sent in its place when the request
// takes that encoding, as a static web server does (tools/serve_web.py).
const kEncodings = [
  ['br', '.br'],
  ['gzip', '.gz'],
];
function encodedCopy(file, request) {
  const accepted = new Set(
    String(request.headers['accept-encoding'] ?? '')
      .split(',')
      .map((part) => part.split(';')[0].trim()),
  );
  for (const [encoding, suffix] of kEncodings) {
    if (!accepted.has(encoding)) continue;
    try {
      const stat = statSync(file + suffix);
      if (stat.isFile()) return { encoding, file: file + suffix, stat };
    } catch {
      // no copy in this encoding
    }
  }
  return null;
}

// Serves `root` on 127.0.0.1 at an ephemeral port, each file as its
// compressed copy where the request takes one, kept by the browser only to
// be confirmed (a fresh browser's visit downloads everything, as a first
// visit does). `served()` is the body
// bytes sent (compressed where they were) since the last `resetServed()`. A slow network: the body
// of a file whose path `slow(path)` gives a time (ms) trickles out in
// kTrickleParts parts over that time, headers first. A broken server (or
// another build): a path for which `replace(path)` gives `{ status, body }`
// (and `type`, its Content-Type) answers that. A held answer: a path for
// which `hold(path, request)` gives a promise is answered once it settles.
const kTrickleParts = 10;

export async function serve(root, { slow = () => 0, replace = () => undefined, hold = () => undefined } = {}) {
  const rootDir = path.resolve(root);
  let served = 0;
  const server = createServer(async (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    await hold(name, request);
    if (response.destroyed) return;
    const answer = replace(name);
    if (answer) {
      const type = answer.type ? { 'Content-Type': answer.type } : {};
      response.writeHead(answer.status, { 'Cache-Control': 'no-store', ...type }).end(answer.body);
      return;
    }
    const file = path.resolve(rootDir, '.' + path.posix.normalize(name));
    const inside = file === rootDir || file.startsWith(rootDir + path.sep);
    if (!inside || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(inside ? 405 : 403).end();
      return;
    }
    let stat;
    try {
      stat = statSync(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404, { 'Cache-Control': 'no-store' }).end();
      return;
    }
    const encoded = encodedCopy(file, request);
    const chosen = encoded ?? { file, stat };
    // Kept by the browser but asked again each time: a copy it has is
    // confirmed (304, no body), as a static server does.
    const tag = `"${chosen.stat.size}-${chosen.stat.mtimeMs}${encoded ? `-${encoded.encoding}` : ''}"`;
    const caching = { 'Cache-Control': 'no-cache', ETag: tag };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, caching).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kMimeTypes[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': chosen.stat.size,
      ...caching,
      ...(encoded ? { 'Content-Encoding': encoded.encoding, Vary: 'Accept-Encoding' } : {}),
    });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    served += chosen.stat.size;
    const spread = slow(name);
    if (!spread) {
      createReadStream(chosen.file).pipe(response);
      return;
    }
    const body = readFileSync(chosen.file);
    const part = Math.ceil(body.length / kTrickleParts);
    let sent = 0;
    const next = () => {
      if (response.destroyed) return;
      response.write(body.subarray(sent, sent + part));
      sent += part;
      if (sent < body.length) setTimeout(next, spread / kTrickleParts);
      else response.end();
    };
    response.flushHeaders();
    setTimeout(next, spread / kTrickleParts);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: (page) => `http://127.0.0.1:${port}/${page}`,
    served: () => served,
    resetServed: () => {
      served = 0;
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

function chromiumPath() {
  if (process.env.TINYTUNES_CHROMIUM) return process.env.TINYTUNES_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH (scripts/setup-deps installs it; or set TINYTUNES_CHROMIUM)');
  }
}

// Headless Chromium with WebGL on SwiftShader. Each launch has a fresh
// profile (playwright's temporary user-data-dir). The sandbox is off only
// for root, where Chromium refuses to start with it.
const kChromium = () => ({
  executablePath: chromiumPath(),
  headless: true,
  chromiumSandbox: process.getuid?.() !== 0,
  args: [
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
  ],
});

export async function launch() {
  return chromium.launch(kChromium());
}

// A browser with a profile on disk, as a person's is (Chromium judges
// installability only outside incognito): its one page as openPage()
// gives it, at `shape`. Closing `context` ends the browser.
export async function openProfilePage(profileDir, shape) {
  const context = await chromium.launchPersistentContext(profileDir, {
    ...kChromium(),
    viewport: { width: shape.width, height: shape.height },
    deviceScaleFactor: shape.scale,
    hasTouch: true,
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const lines = new ConsoleLines(page);
  const cdp = await context.newCDPSession(page);
  return { context, page, lines, cdp, shape };
}

// The shapes the pages are looked at in: a long phone and a tablet.
export const kShapes = {
  '2400x1080': { width: 1200, height: 540, scale: 2 },
  '1024x768': { width: 1024, height: 768, scale: 1 },
  '1024x575': { width: 1024, height: 575, scale: 1 },
};

// A page's console, line by line, with waits on what comes.
export class ConsoleLines {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    this.errors = [];
    page.on('console', (message) => this.push(message.text()));
    page.on('pageerror', (error) => this.push(`tinytunes: error ${error.message}`));
  }

  push(text) {
    for (const line of text.split('\n')) {
      this.lines.push(line);
      if (line.startsWith('tinytunes: error')) this.errors.push(line);
      this.waiters = this.waiters.filter((waiter) => !waiter(line));
    }
  }

  // The trace lines so far (JSON objects), from index `from` of the lines.
  trace(from = 0) {
    return this.lines.slice(from).flatMap((line) => {
      if (!line.startsWith('{"frame":')) return [];
      try {
        return [JSON.parse(line)];
      } catch {
        return [];
      }
    });
  }

  get mark() {
    return this.lines.length;
  }

  // Resolves with the first line from index `from` for which `match` (of
  // the text, or of the parsed trace line when `trace` is set) is true.
  waitFor(match, { from = 0, timeout = kAnswerTimeoutMs, what = String(match), trace = false } = {}) {
    const test = (line) => {
      if (!trace) return match(line) ? line : undefined;
      if (!line.startsWith('{"frame":')) return undefined;
      try {
        const object = JSON.parse(line);
        return match(object) ? object : undefined;
      } catch {
        return undefined;
      }
    };
    for (const line of this.lines.slice(from)) {
      const found = test(line);
      if (found !== undefined) return Promise.resolve(found);
    }
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((waiter) => waiter !== check);
        const errors = this.errors.length ? `; page errors: ${this.errors.join(' | ')}` : '';
        reject(new Error(`no console line (${what}) within ${timeout} ms${errors}`));
      }, timeout);
      const check = (line) => {
        const found = test(line);
        if (found === undefined) return false;
        clearTimeout(timer);
        resolve(found);
        return true;
      };
      this.waiters.push(check);
    });
  }

  waitForTrace(match, options = {}) {
    return this.waitFor(match, { ...options, trace: true });
  }

  // The time of the first presented frame, as the page logs it (ms).
  async firstFrame(timeout = kStartTimeoutMs) {
    const line = await this.waitFor((text) => text.startsWith('tinytunes: first frame '), {
      timeout,
      what: 'tinytunes: first frame',
    });
    return Number(line.slice('tinytunes: first frame '.length));
  }
}

// A page of `shape` (kShapes) with touch, its console captured, and a
// DevTools session for touches.
export async function openPage(browser, shape) {
  const context = await browser.newContext({
    viewport: { width: shape.width, height: shape.height },
    deviceScaleFactor: shape.scale,
    hasTouch: true,
  });
  const page = await context.newPage();
  const lines = new ConsoleLines(page);
  const cdp = await context.newCDPSession(page);
  return { context, page, lines, cdp, shape };
}

// Window pixels of the game's layout point (x, y), as the game fits its
// 1024x575 reference area into the window (at most 1440x800 visible), in
// the page's CSS pixels.
// A page held upright shows the whole area with bars above and below.
export function viewOf(shape) {
  const dw = shape.width * shape.scale;
  const dh = shape.height * shape.scale;
  const r = Math.min(Math.max(dw / dh, 1024 / 800), 1440 / 575);
  if (r > 1024 / 575) return { dw, dh, gw: r * 575, gh: 575, pw: dh * r, ph: dh, vx: (1024 - r * 575) / 2, vy: 0 };
  return { dw, dh, gw: 1024, gh: 1024 / r, pw: dw, ph: dw / r, vx: 0, vy: (575 - 1024 / r) / 2 };
}

export function layoutToPage(shape, x, y) {
  const { dw, dh, gw, gh, pw, ph, vx, vy } = viewOf(shape);
  const px = (dw - pw) / 2 + ((x - vx) * pw) / gw;
  const py = (dh - ph) / 2 + ((y - vy) * ph) / gh;
  return { x: px / shape.scale, y: py / shape.scale };
}

// Fingers down at once at layout points; `up()` lifts them all.
export async function touchDown({ cdp, shape }, points) {
  const touchPoints = points.map(([x, y], id) => ({ ...layoutToPage(shape, x, y), id }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  return {
    up: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  };
}

// Fingers down on `points`, held until `answer(from)` resolves (`from`:
// the console line the touch came after), then lifted: a touch and its
// release within one game frame would not be seen held. Resolves with the
// answer.
export async function pressUntil(view, points, answer) {
  const from = view.lines.mark;
  const fingers = await touchDown(view, points);
  try {
    return await answer(from);
  } finally {
    await fingers.up();
  }
}

// Waits for `count` frames of the page's rendering loop (about 60 a
// second; the game steps at 30).
export function browserFrames({ page }, count) {
  return page.evaluate(
    (count) =>
      new Promise((resolve) => {
        let n = 0;
        const step = () => (++n >= count ? resolve() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      }),
    count,
  );
}

export async function screenshot({ page }, folder, name) {
  await mkdir(folder, { recursive: true });
  const file = path.join(folder, name);
  await page.screenshot({ path: file });
  return file;
}

// Mean absolute difference (0-255) of two PNG pictures, both scaled down to
// `width` x `height` in the page: a layout-level comparison that ignores
// rasterisation and animation phase. Only the pictures' shapes must agree.
export async function pictureDifference(browser, fileA, fileB, width = 64, height = 32) {
  const { readFile } = await import('node:fs/promises');
  const [a, b] = await Promise.all([readFile(fileA), readFile(fileB)]);
  const context = await browser.newContext();
  const page = await context.newPage();
  try {
    return await page.evaluate(
      async ({ a, b, width, height }) => {
        const pixels = async (base64) => {
          const image = new Image();
          image.src = `data:image/png;base64,${base64}`;
          await image.decode();
          const canvas = document.createElement('canvas');
          canvas.width = width;
          canvas.height = height;
          const g = canvas.getContext('2d');
          g.imageSmoothingQuality = 'high';
          g.drawImage(image, 0, 0, width, height);
          return { data: g.getImageData(0, 0, width, height).data, w: image.width, h: image.height };
        };
        const [pa, pb] = await Promise.all([pixels(a), pixels(b)]);
        let sum = 0;
        for (let i = 0; i < pa.data.length; i += 4) {
          for (let c = 0; c < 3; c++) sum += Math.abs(pa.data[i + c] - pb.data[i + c]);
        }
        return { mean: sum / ((pa.data.length / 4) * 3), shapeA: [pa.w, pa.h], shapeB: [pb.w, pb.h] };
      },
      { a: a.toString('base64'), b: b.toString('base64'), width, height },
    );
  } finally {
    await context.close();
  }
}

// Root mean square difference (0-255) of neighbouring pixels, across and
// down, of a PNG picture at its own size: how sharp its edges are (a
// blurred edge spreads the same step over more pixels, in smaller steps).
// The same scene drawn from denser pictures scores higher.
export async function pictureSharpness(browser, file) {
  const { readFile } = await import('node:fs/promises');
  const context = await browser.newContext();
  const page = await context.newPage();
  try {
    return await page.evaluate(async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const { data, width, height } = g.getImageData(0, 0, image.width, image.height);
      let sum = 0;
      for (let y = 0; y + 1 < height; y++) {
        for (let x = 0; x + 1 < width; x++) {
          const i = (y * width + x) * 4;
          for (let c = 0; c < 3; c++) sum += (data[i + c] - data[i + 4 + c]) ** 2 + (data[i + c] - data[i + 4 * width + c]) ** 2;
        }
      }
      return Math.sqrt(sum / ((width - 1) * (height - 1) * 6));
    }, (await readFile(file)).toString('base64'));
  } finally {
    await context.close();
  }
}

// Runs `body` on an open page, then holds that the page logged no errors;
// the page's context is closed either way.
export async function withView(view, body) {
  try {
    await body(view);
    assert.deepEqual(view.lines.errors, [], 'the page logged no errors');
  } finally {
    await view.context.close();
  }
}

// Run in the page: the entry of `path` in the page's data folder (IndexedDB
// "/data", store FILE_DATA) as {text}, or null when it is not there. The
// connection is closed at once: an open one would block the page's own
// upgrade of the store.
function storedEntry(path) {
  return new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      const done = (entry) => {
        db.close();
        resolve(entry);
      };
      if (!db.objectStoreNames.contains('FILE_DATA')) return done(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
      get.onsuccess = () =>
        done(get.result === undefined ? null : { text: get.result.contents ? new TextDecoder().decode(get.result.contents) : null });
      get.onerror = () => done(null);
    };
  });
}

// The text of the data folder's `path` (e.g. "/data/setting.json"), or null.
export async function storedText(page, path) {
  return (await page.evaluate(storedEntry, path))?.text ?? null;
}

// Resolves once the data folder in IndexedDB holds `path`.
export function waitForStored(page, path, timeout = kStartTimeoutMs) {
  return page.waitForFunction(storedEntry, path, { timeout, polling: 100 });
}

// A test's skip reason when `page` is not built; with TINYTUNES_WEB_REQUIRE
// set (scripts/test) a missing page is an error instead.
export function unlessBuilt(dir, page) {
  if (existsSync(path.join(dir, page))) return false;
  const reason = `no ${path.join(dir, page)}: build the web preset`;
  if (process.env.TINYTUNES_WEB_REQUIRE) throw new Error(reason);
  return reason;
}

// One static server for `dir` (serve()'s options) and one browser for a
// test file: started before its tests, closed after them. `skip` is
// unlessBuilt()'s answer; while skipping, nothing starts.
export function browserSession(dir, page, serveOptions = {}) {
  const session = { skip: unlessBuilt(dir, page), server: null, browser: null };
  before(async () => {
    if (session.skip) return;
    session.server = await serve(dir, serveOptions);
    session.browser = await launch();
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}
