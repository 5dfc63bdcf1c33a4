// The 2x pictures in the browser: a screen of more than one pixel a layout
// unit chooses 2x from the start and downloads their package after its
// first frame, so the menu never waits for it; screens opened once it is
// in draw 2x, in the same places. Any other screen never downloads it; a
// package that fails its check or its fetch is left out whole; a dense
// phone gets its 2x pictures offline after one visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { browserFrames, buildDir, gameDir, gamePage, kDensePicturesIn, launch, openPage, pictureDifference, pictureSharpness, pressUntil, screenshot, serve, unlessBuilt, withView } from './harness.mjs';

const outDir = process.env.TINYTUNES_WEB_SHOTS ?? path.join(buildDir, 'screenshots');
const kDense = '/tinytunes-x2.data';

// A phone of 2.625 device pixels a CSS pixel: 2402x1081 held landscape,
// 1.88 pixels a unit; upright, 1081x2402 is 1.05 (both 2x, as on the
// desktop). At one device pixel a CSS pixel, the same phone's shape is
// 0.72 and the reference size 1 (both 1x).
const kPhoneLandscape = { width: 915, height: 412, scale: 2.625 };
const kPhoneUpright = { width: 412, height: 915, scale: 2.625 };
const kPlainPhone = { width: 915, height: 412, scale: 1 };
const kPlainPage = { width: 1024, height: 575, scale: 1 };
const kPianoDoor = [224, 384];
// The piano drawn from its 2x pictures against the same page's piano drawn
// before they came: its edges at least this much sharper (measured 1.21x
// held landscape, at 1.88 pixels a unit; 1.08x upright, at 1.05), laid out
// the same (measured under 0.2 on 0-255 at 64x32; a picture drawn at twice
// its size or out of place is far above).
const kSharperAtLeast = new Map([
  [kPhoneLandscape, 1.1],
  [kPhoneUpright, 1.03],
]);
const kSameLayoutWithin = 3;

const skip = unlessBuilt(gameDir, gamePage);

// A browser, and a server that counts what it is asked for, path by path
// (not a copy the browser has confirmed: that is no download); `replace`
// and `hold` as serve()'s.
async function withServer(body, { replace = () => undefined, hold = () => undefined } = {}) {
  const asked = new Map();
  const server = await serve(gameDir, {
    replace,
    hold: (name, request) => {
      if (!request.headers['if-none-match']) asked.set(name, (asked.get(name) ?? 0) + 1);
      return hold(name);
    },
  });
  const browser = await launch();
  try {
    await body({ server, browser, asked });
  } finally {
    await browser.close();
    await server.close();
  }
}

const toScreen = (view, name, from = 0) =>
  view.lines.waitForTrace((line) => line.screen_start === name, { from, timeout: 60_000, what: `screen_start ${name}` });

// The page started and at its menu: the scale the game says it took.
async function startAtMenu(view, server, from = 0, reload = false) {
  if (reload) await view.page.reload();
  else await view.page.goto(server.url(`${gamePage}?trace&seed=1`));
  const line = await view.lines.waitFor((text) => text.startsWith('tinytunes: pictures at '), { from, timeout: 60_000 });
  await toScreen(view, 'rm_menu', from);
  return line.slice('tinytunes: pictures at '.length);
}

const picturesIn = (view, from = 0) =>
  view.lines.waitFor((text) => text === kDensePicturesIn, { from, timeout: 30_000, what: kDensePicturesIn });

// The piano opened from the menu and looked at past its slide.
async function pianoPicture(view, name) {
  await pressUntil(view, [kPianoDoor], (from) => toScreen(view, 'firstRoom', from));
  await browserFrames(view, 90);
  return screenshot(view, outDir, name);
}

// The files of the page's /assets/x2, and whether a half-written copy is
// beside it.
const denseFolder = (view) =>
  view.page.evaluate(() => ({
    files: FS.readdir('/assets/x2').filter((name) => name !== '.' && name !== '..'),
    part: FS.analyzePath('/assets/x2.part').exists,
  }));

test('a dense phone\'s menu comes before its 2x pictures, which a piano opened after them draws', { skip }, async (t) => {
  let release;
  let gate;
  const hold = (name) => (name === kDense ? gate : undefined);
  await withServer(
    async ({ server, browser, asked }) => {
      for (const shape of [kPhoneLandscape, kPhoneUpright]) {
        const size = `${shape.width}x${shape.height}`;
        asked.clear();
        gate = new Promise((resolve) => (release = resolve));
        await withView(await openPage(browser, shape), async (view) => {
          // The package is asked for and held: the menu comes without it.
          assert.equal(await startAtMenu(view, server), '2x', size);
          await view.page.waitForFunction(() => document.getElementById('loading') === null);
          for (let i = 0; i < 300 && !asked.has(kDense); i++) await browserFrames(view, 1);
          assert.ok(asked.has(kDense), `${size}: the package is asked for after the menu`);
          assert.deepEqual((await denseFolder(view)).files, [], `${size}: nothing in before the package`);
          const before = await pianoPicture(view, `dense_piano_${size}_before.png`);
          assert.ok(!view.lines.lines.includes(kDensePicturesIn), `${size}: in before it was sent`);

          const from = view.lines.mark;
          release();
          await picturesIn(view, from);
          assert.ok((await denseFolder(view)).files.length > 0, `${size}: the files are in`);
          await view.page.evaluate(() => Module._tinytunes_back_key());
          await toScreen(view, 'rm_menu', from);
          const after = await pianoPicture(view, `dense_piano_${size}.png`);

          const layout = await pictureDifference(browser, before, after);
          const [sharpBefore, sharpAfter] = [await pictureSharpness(browser, before), await pictureSharpness(browser, after)];
          t.diagnostic(`${size}: layout difference ${layout.mean.toFixed(2)}, sharpness ${sharpBefore.toFixed(2)} -> ${sharpAfter.toFixed(2)}`);
          assert.ok(layout.mean < kSameLayoutWithin, `${size}: the piano laid out as before (${layout.mean.toFixed(2)})`);
          assert.ok(sharpAfter >= kSharperAtLeast.get(shape) * sharpBefore, `${size}: sharper after (${sharpBefore.toFixed(2)} -> ${sharpAfter.toFixed(2)})`);
          assert.equal(asked.get(kDense), 1, `${size}: the package is fetched once`);
        });
      }
      asked.clear();
      for (const shape of [kPlainPhone, kPlainPage]) {
        await withView(await openPage(browser, shape), async (view) => {
          assert.equal(await startAtMenu(view, server), '1x', `${shape.width}x${shape.height}`);
          await view.page.evaluate(() => navigator.serviceWorker.ready);
          await browserFrames(view, 30);
          assert.ok(!asked.has(kDense), `${shape.width}x${shape.height}: not downloaded, by the page nor its worker`);
        });
      }
    },
    { hold },
  );
});

test('a package that is not the build\'s, or not there, is left out whole with one line', { skip }, async () => {
  const { readFile } = await import('node:fs/promises');
  const damaged = await readFile(path.join(gameDir, kDense.slice(1)));
  damaged[damaged.length >> 1] ^= 0x5a; // its size kept: only the hash tells
  const cases = [
    { what: 'one byte changed', answer: { status: 200, type: 'application/octet-stream', body: damaged } },
    { what: 'not found', answer: { status: 404, body: '' } },
  ];
  for (const { what, answer } of cases) {
    const replace = (name) => (name === kDense ? answer : undefined);
    await withServer(
      async ({ server, browser }) => {
        const view = await openPage(browser, kPhoneLandscape);
        try {
          assert.equal(await startAtMenu(view, server), '2x', what);
          await view.lines.waitFor((text) => text.startsWith('tinytunes: no 2x pictures'), { what: `the refusal (${what})` });
          await browserFrames(view, 10);
          assert.deepEqual(await denseFolder(view), { files: [], part: false }, what);
          assert.equal(view.lines.lines.filter((line) => line.startsWith('tinytunes: no 2x pictures')).length, 1, what);
          assert.ok(!view.lines.lines.includes(kDensePicturesIn), what);
          assert.deepEqual(view.lines.errors, [], what);
        } finally {
          await view.context.close();
        }
      },
      { replace },
    );
  }
});

test('offline after one visit, a dense phone still gets its 2x pictures', { skip }, async () => {
  await withServer(async ({ server, browser }) => {
    await withView(await openPage(browser, kPhoneLandscape), async (view) => {
      assert.equal(await startAtMenu(view, server), '2x');
      await picturesIn(view);
      // Kept by the worker once the page asked it to.
      await view.page.waitForFunction(
        async (name) => {
          for (const cache of await caches.keys()) if (await (await caches.open(cache)).match(name)) return true;
          return false;
        },
        kDense.slice(1),
        { timeout: 30_000, polling: 200 },
      );
      await view.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30_000 });
      await view.context.setOffline(true);
      const from = view.lines.mark;
      assert.equal(await startAtMenu(view, server, from, true), '2x');
      await picturesIn(view, from);
    });
  });
});
