// The game page as a phone's browser holds it: upright and turned, on a
// slow network, offline after one visit, installable, hidden and shown
// again, and the back button before anyone touched it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {
  browserFrames,
  browserSession,
  buildDir,
  gameDir,
  gamePage,
  kAnswerTimeoutMs,
  kStartTimeoutMs,
  layoutToPage,
  openPage,
  openProfilePage,
  pressUntil,
  screenshot,
  serve,
  viewOf,
  withView,
} from './harness.mjs';

const outDir = process.env.TINYTUNES_WEB_SHOTS ?? path.join(buildDir, 'screenshots');

// Phones and a tablet, as their browsers report them (CSS pixels).
const kPhoneUpright = { width: 390, height: 844, scale: 3 };
const kTallPhoneUpright = { width: 412, height: 915, scale: 2.625 };
const kTabletUpright = { width: 768, height: 1024, scale: 2 };
const turned = (shape) => ({ width: shape.height, height: shape.width, scale: shape.scale });

// Layout points: the menu's door to the piano, a piano key, the home
// button (its x kept from the view's right edge: 74 units in).
const kPianoDoor = [224, 384];
const kPianoKey = [288, 400];
const homePoint = (shape) => {
  const { vx, vy, gw } = viewOf(shape);
  return [vx + gw - (1024 - 950), 50 + vy];
};

// Chromium's 3G profile: 300 ms, 1.44 Mbit/s down, 675 kbit/s up.
const k3g = { offline: false, latency: 300, downloadThroughput: 1.44e6 / 8, uploadThroughput: 675e3 / 8 };
// The loading bar within 1 s of the navigation; the menu within this on 3G
// (measured 26 s on this dense phone, as on a DPR-1 page: its 2x pictures
// come after the menu; the 42 s of waiting for them first is beyond it;
// the bound leaves room for a loaded machine).
const kBarShownMs = 1000;
const kMenuOn3gMs = 36_000;

const session = browserSession(gameDir, gamePage);
const skip = session.skip;

const toScreen = (view, name, from = 0, timeout = kStartTimeoutMs) =>
  view.lines.waitForTrace((line) => line.screen_start === name, { from, timeout, what: `screen_start ${name}` });

async function start(view, query = '') {
  await view.page.goto(session.server.url(`${gamePage}?trace&seed=1${query}`));
  return toScreen(view, 'rm_menu');
}

async function openPiano(view) {
  await pressUntil(view, [kPianoDoor], (from) => toScreen(view, 'firstRoom', from));
  await browserFrames(view, 90); // past the slide
}

const isNote = (line) => line.sound_play?.startsWith('snd_first_room_piano_');
const playNote = (view) =>
  pressUntil(view, [kPianoKey], (from) => view.lines.waitForTrace(isNote, { from, what: 'a piano note' }));

// The page's picture, read in the page: the share of black pixels inside
// the game's rectangle (its view fitted to the shape) and in the bars.
async function blackShares(view, file) {
  const png = (await readFile(file)).toString('base64');
  const { dw, dh, pw, ph } = viewOf(view.shape);
  const game = { x0: (dw - pw) / 2, y0: (dh - ph) / 2, x1: (dw + pw) / 2, y1: (dh + ph) / 2 };
  return view.page.evaluate(
    async ({ png, game }) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const data = g.getImageData(0, 0, image.width, image.height).data;
      let inside = 0, insideBlack = 0, outside = 0, outsideBlack = 0;
      for (let y = 0; y < image.height; y += 4) {
        for (let x = 0; x < image.width; x += 4) {
          const i = (y * image.width + x) * 4;
          const black = data[i] + data[i + 1] + data[i + 2] < 24;
          const within = x >= game.x0 + 2 && x < game.x1 - 2 && y >= game.y0 + 2 && y < game.y1 - 2;
          if (within) [inside, insideBlack] = [inside + 1, insideBlack + black];
          else [outside, outsideBlack] = [outside + 1, outsideBlack + black];
        }
      }
      return { game: insideBlack / inside, bars: outside ? outsideBlack / outside : 1 };
    },
    { png, game },
  );
}

// The page's picture at `shape`: the whole game in its rectangle, nothing
// black inside it (a crop or an old scale leaves a black band), and the
// canvas in the page's device pixels.
async function assertWholeGame(view, name) {
  const file = await screenshot(view, outDir, name);
  const shares = await blackShares(view, file);
  assert.ok(shares.game < 0.02, `${name}: ${(100 * shares.game).toFixed(1)} % of the game's rectangle is black`);
  const canvas = await view.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepEqual(canvas, [Math.floor(view.shape.width * view.shape.scale), Math.floor(view.shape.height * view.shape.scale)]);
  return shares;
}

const turnPictureShown = (view) =>
  view.page.evaluate(() => {
    const turn = document.getElementById('turn');
    const box = turn.getBoundingClientRect();
    return getComputedStyle(turn).display !== 'none' && box.height > 0 ? box : null;
  });

for (const shape of [kPhoneUpright, kTallPhoneUpright, kTabletUpright]) {
  const name = `${shape.width}x${shape.height}`;
  test(`held upright at ${shape.width}x${shape.height}, the whole game shows under a turn-the-phone picture`, { skip }, async () => {
    await withView(await openPage(session.browser, shape), async (view) => {
      await start(view);
      await browserFrames(view, 40);
      await assertWholeGame(view, `upright_menu_${name}.png`);
      const turn = await turnPictureShown(view);
      assert.ok(turn, 'the turn picture shows');
      const { dh, ph } = viewOf(shape);
      assert.ok(turn.bottom <= (dh - ph) / 2 / shape.scale + 1, 'the turn picture stays in the bar above the game');
      // Turned, the picture goes and the game fills the page's width.
      await view.page.setViewportSize({ width: shape.height, height: shape.width });
      view.shape = turned(shape);
      await browserFrames(view, 6);
      assert.equal(await turnPictureShown(view), null);
      await assertWholeGame(view, `turned_menu_${name}.png`);
    });
  });
}

// Turned during the piano, either way, or the address bar shown (the page
// a little shorter): within a few frames the game fits the new shape, and
// the home button works where it is now drawn.
for (const [from, to] of [
  [turned(kPhoneUpright), kPhoneUpright],
  [kTallPhoneUpright, turned(kTallPhoneUpright)],
  [turned(kTallPhoneUpright), { ...turned(kTallPhoneUpright), height: 356 }],
]) {
  test(`from ${from.width}x${from.height} to ${to.width}x${to.height} on the piano, home is where it is drawn`, { skip }, async () => {
    await withView(await openPage(session.browser, from), async (view) => {
      await start(view);
      await openPiano(view);
      await view.page.setViewportSize({ width: to.width, height: to.height });
      view.shape = to;
      await browserFrames(view, 4); // two game frames
      await assertWholeGame(view, `piano_turned_${to.width}x${to.height}.png`);
      const mark = view.lines.mark;
      await pressUntil(view, [homePoint(to)], (after) =>
        view.lines.waitForTrace((line) => line.sound_play === 'fx_button', { from: after, what: 'the home button' }),
      );
      await toScreen(view, 'rm_menu', mark);
    });
  });
}

test('on 3G the loading bar shows within a second and fills, then the menu comes', { skip }, async (t) => {
  await withView(await openPage(session.browser, turned(kPhoneUpright)), async (view) => {
    await view.cdp.send('Network.enable');
    await view.cdp.send('Network.emulateNetworkConditions', k3g);
    const started = Date.now();
    await view.page.goto(session.server.url(`${gamePage}?trace&seed=1`), { waitUntil: 'commit' });
    // Shown: laid out with its size, and a frame of the page's painted since.
    await view.page.waitForSelector('#bar', { state: 'visible', timeout: kStartTimeoutMs });
    await browserFrames(view, 1);
    const shownMs = Date.now() - started;
    t.diagnostic(`loading bar shown after ${shownMs} ms`);
    assert.ok(shownMs <= kBarShownMs, `loading bar shown after ${shownMs} ms`);
    // The bar moves with the bytes: seen part way, before the game shows.
    await view.page.waitForFunction(
      () => {
        const now = Number(document.getElementById('loading')?.getAttribute('aria-valuenow'));
        return now > 10 && now < 90;
      },
      null,
      { timeout: kStartTimeoutMs, polling: 100 },
    );
    await screenshot(view, outDir, 'loading_844x390.png');
    await toScreen(view, 'rm_menu', 0, kMenuOn3gMs);
    const menuMs = Date.now() - started;
    t.diagnostic(`menu on 3G after ${(menuMs / 1000).toFixed(1)} s`);
    assert.equal(await view.page.$('#loading'), null, 'the loading screen is gone');
  });
});

test('offline after one visit, a reload reaches the menu and plays a note', { skip }, async () => {
  await withView(await openPage(session.browser, turned(kPhoneUpright)), async (view) => {
    await start(view);
    await view.page.evaluate(() => navigator.serviceWorker.ready);
    await view.context.setOffline(true);
    const mark = view.lines.mark;
    await view.page.reload();
    await toScreen(view, 'rm_menu', mark);
    await openPiano(view);
    await playNote(view);
  });
});

// Another build served: its worker (another version) takes over at the
// next visit and the last build's copy goes.
test('a new build replaces the offline copy', { skip }, async () => {
  const worker = await readFile(path.join(gameDir, 'tinytunes-sw.js'), 'utf8');
  let version = null; // the build's own worker until set
  const server = await serve(gameDir, {
    replace: (name) =>
      name === '/tinytunes-sw.js' && version
        ? { status: 200, type: 'text/javascript', body: worker.replace(/const kVersion = "[^"]*"/, `const kVersion = "${version}"`) }
        : undefined,
  });
  const buildCaches = (view) =>
    view.page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('tinytunes-build-')));
  try {
    await withView(await openPage(session.browser, turned(kPhoneUpright)), async (view) => {
      await view.page.goto(server.url(`${gamePage}?trace&seed=1`));
      await toScreen(view, 'rm_menu');
      await view.page.evaluate(() => navigator.serviceWorker.ready);
      const [first] = await buildCaches(view);
      assert.ok(first, 'the build is kept');
      version = 'next-build';
      const mark = view.lines.mark;
      await view.page.reload();
      await toScreen(view, 'rm_menu', mark);
      await view.page.waitForFunction(
        async () => {
          const names = (await caches.keys()).filter((name) => name.startsWith('tinytunes-build-'));
          return names.length === 1 && names[0] === 'tinytunes-build-next-build';
        },
        null,
        { timeout: kStartTimeoutMs, polling: 200 },
      );
      assert.notEqual(first, 'tinytunes-build-next-build');
    });
  } finally {
    await server.close();
  }
});

test('Chromium finds the page installable: manifest, icons, service worker', { skip }, async () => {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'tt-web-profile-'));
  try {
    await withView(await openProfilePage(profile, turned(kPhoneUpright)), async (view) => {
      await start(view);
      await view.page.evaluate(() => navigator.serviceWorker.ready);
      const { installabilityErrors } = await view.cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = await view.cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const parsed = JSON.parse(manifest.data);
      assert.equal(parsed.display, 'standalone');
      assert.equal(parsed.orientation, 'landscape');
    });
  } finally {
    await rm(profile, { recursive: true, force: true });
  }
});

// Hidden as another tab or a locked phone hides it: the page is told
// through its visibility, as the browser tells it.
const setVisibility = (view, state) =>
  view.page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => state === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);

test('a hidden page makes no sound and does not play; shown again it does', { skip }, async () => {
  await withView(await openPage(session.browser, turned(kPhoneUpright)), async (view) => {
    await start(view);
    await openPiano(view);
    await playNote(view); // the touch started the sound
    const audio = () =>
      view.page.evaluate(() => {
        const context = Module.SDL2?.audioContext;
        return context ? { state: context.state, time: context.currentTime } : null;
      });
    await view.page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', null, {
      timeout: kAnswerTimeoutMs,
    });

    await setVisibility(view, 'hidden');
    await view.page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', null, {
      timeout: kAnswerTimeoutMs,
    });
    const before = await audio();
    const from = view.lines.mark;
    await pressUntil(view, [kPianoKey], () => browserFrames(view, 20));
    await browserFrames(view, 20);
    const after = await audio();
    assert.equal(after.state, 'suspended');
    assert.equal(after.time, before.time, 'no sound frames while hidden');
    assert.deepEqual(view.lines.trace(from), [], 'the game did not step while hidden');

    await setVisibility(view, 'visible');
    await view.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, {
      timeout: kAnswerTimeoutMs,
    });
    await playNote(view);
  });
});

test('the back button before the first touch stays in the game', { skip }, async () => {
  await withView(await openPage(session.browser, turned(kPhoneUpright)), async (view) => {
    await start(view);
    await view.page.evaluate(() => {
      window.stillHere = true;
      window.backKeys = 0;
      const key = Module._tinytunes_back_key;
      Module._tinytunes_back_key = () => {
        window.backKeys++;
        key();
      };
    });
    await view.page.goBack({ timeout: kAnswerTimeoutMs });
    await view.page.waitForFunction(() => window.backKeys === 1, null, { timeout: kAnswerTimeoutMs });
    assert.ok(view.page.url().includes(gamePage));
    assert.equal(await view.page.evaluate(() => window.stillHere), true, 'the same page, not a new one');
  });
});

// Pictures to look at: the phone and tablet held both ways, on the menu and the piano.
test('pictures of the page held both ways', { skip }, async () => {
  for (const shape of [kPhoneUpright, turned(kPhoneUpright), kTabletUpright, turned(kTabletUpright)]) {
    await withView(await openPage(session.browser, shape), async (view) => {
      await start(view);
      await openPiano(view);
      await assertWholeGame(view, `piano_${shape.width}x${shape.height}.png`);
    });
  }
});
