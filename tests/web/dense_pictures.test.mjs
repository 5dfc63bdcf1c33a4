// The 2x pictures in the browser: a screen of more than one pixel a layout
// unit downloads their package and the game draws them; any other screen
// never downloads it; a package that fails its check is left out; a dense
// phone plays its 2x pictures offline after one visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { browserFrames, buildDir, gameDir, gamePage, launch, openPage, pressUntil, screenshot, serve, unlessBuilt, withView } from './harness.mjs';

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

const skip = unlessBuilt(gameDir, gamePage);

// A browser, and a server that counts what it is asked for, path by path;
// `replace` as serve()'s.
async function withServer(body, replace = () => undefined) {
  const asked = new Map();
  const server = await serve(gameDir, {
    replace: (name) => {
      asked.set(name, (asked.get(name) ?? 0) + 1);
      return replace(name);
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

test('a dense phone gets the 2x pictures; a page of one pixel a unit never downloads them', { skip }, async () => {
  await withServer(async ({ server, browser, asked }) => {
    for (const shape of [kPhoneLandscape, kPhoneUpright]) {
      asked.clear();
      await withView(await openPage(browser, shape), async (view) => {
        assert.equal(await startAtMenu(view, server), '2x', `${shape.width}x${shape.height}`);
        assert.equal(asked.get(kDense), 1, `${shape.width}x${shape.height}: the package is fetched once`);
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
  });
});

test('a package that is not the build\'s is left out and the 1x pictures play', { skip }, async () => {
  const { readFile } = await import('node:fs/promises');
  const damaged = await readFile(path.join(gameDir, kDense.slice(1)));
  damaged[damaged.length >> 1] ^= 0x5a; // its size kept: only the hash tells
  const replace = (name) => (name === kDense ? { status: 200, type: 'application/octet-stream', body: damaged } : undefined);
  await withServer(async ({ server, browser }) => {
    const view = await openPage(browser, kPhoneLandscape);
    try {
      assert.equal(await startAtMenu(view, server), '1x');
      await view.lines.waitFor((text) => text.startsWith('tinytunes: no 2x pictures'), { what: 'the refusal' });
      assert.deepEqual(view.lines.errors, []);
    } finally {
      await view.context.close();
    }
  }, replace);
});

test('offline after one visit, a dense phone still plays its 2x pictures', { skip }, async () => {
  await withServer(async ({ server, browser }) => {
    await withView(await openPage(browser, kPhoneLandscape), async (view) => {
      assert.equal(await startAtMenu(view, server), '2x');
      // Kept by the worker once the page asked it to.
      await view.page.waitForFunction(
        async (name) => {
          for (const cache of await caches.keys()) if (await (await caches.open(cache)).match(name)) return true;
          return false;
        },
        kDense.slice(1),
        { timeout: 30_000, polling: 200 },
      );
      await view.context.setOffline(true);
      assert.equal(await startAtMenu(view, server, view.lines.mark, true), '2x');
    });
  });
});

// Pictures to look at: the piano on the dense phone held both ways.
test('pictures of the piano on a dense phone held both ways', { skip }, async () => {
  await withServer(async ({ server, browser }) => {
    for (const shape of [kPhoneLandscape, kPhoneUpright]) {
      await withView(await openPage(browser, shape), async (view) => {
        await view.page.goto(server.url(`${gamePage}?trace&seed=1`));
        await toScreen(view, 'rm_menu');
        await pressUntil(view, [kPianoDoor], (from) => toScreen(view, 'firstRoom', from));
        await browserFrames(view, 90); // past the slide
        await screenshot(view, outDir, `dense_piano_${shape.width}x${shape.height}.png`);
      });
    }
  });
});
