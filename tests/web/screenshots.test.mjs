// Pictures of the game page's splash, menu, piano and cats screens at a
// long phone's and a tablet's shape, written to a folder to look at, and
// compared with the desktop's pictures of the same screens
// (tools/screenshots.sh) at the layout level: both scaled down to 64x32
// and their mean difference bounded. A screen laid out for another shape,
// a missing layer or a black canvas is far beyond the bound; animation
// phase and rasterisation are well within it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import {
  browserSession,
  browserFrames,
  buildDir,
  gameDir,
  gamePage,
  kDensePicturesIn,
  kShapes,
  kStartTimeoutMs,
  openPage,
  pictureDifference,
  screenshot,
  pressUntil,
} from './harness.mjs';

const outDir = process.env.TINYTUNES_WEB_SHOTS ?? path.join(buildDir, 'screenshots');
const desktopDir = process.env.TINYTUNES_DESKTOP_SHOTS ?? path.join(buildDir, 'desktop-screenshots');

// Mean difference (0-255) allowed at 64x32.
const kMaxMeanDifference = 12;
// Browser frames (about 60 a second, two a game frame) a screen is given
// after it starts, near the desktop pictures' moments: the menu some 20
// game frames in (before the promotion badge), the music screens once
// their slide is over.
const kSettleFrames = { splash: 60, menu: 40, piano: 180, cats: 180 };

const kDoors = { piano: { door: [224, 384], room: 'firstRoom' }, cats: { door: [512, 160], room: 'secondRoom' } };

const session = browserSession(gameDir, gamePage);
const skip = session.skip;


async function shoot(shapeName, screen, drive) {
  const view = await openPage(session.browser, kShapes[shapeName]);
  try {
    await drive(view);
    await browserFrames(view, kSettleFrames[screen]);
    assert.deepEqual(view.lines.errors, []);
    return await screenshot(view, outDir, `${screen}_${shapeName}.png`);
  } finally {
    await view.context.close();
  }
}

const toScreen = (view, name, from = 0) =>
  view.lines.waitForTrace((line) => line.screen_start === name, {
    from,
    timeout: kStartTimeoutMs,
    what: `screen_start ${name}`,
  });

const drives = {
  // Android's start waits for its included files to be copied: never, here.
  splash: async (view) => {
    await view.page.goto(session.server.url(`${gamePage}?trace&seed=1&platform=android&assets-delay=-1`));
    await toScreen(view, 'rm_start');
  },
  menu: async (view) => {
    await view.page.goto(session.server.url(`${gamePage}?trace&seed=1`));
    await toScreen(view, 'rm_menu');
  },
};
// A dense page's music screens are opened once its 2x pictures are in
// (they come after the first frame), so they are drawn as the desktop's.
for (const [screen, { door, room }] of Object.entries(kDoors)) {
  drives[screen] = async (view) => {
    await drives.menu(view);
    const scale = await view.lines.waitFor((text) => text.startsWith('tinytunes: pictures at '));
    if (scale.endsWith(' 2x'))
      await view.lines.waitFor((text) => text === kDensePicturesIn, { timeout: kStartTimeoutMs });
    await browserFrames(view, kSettleFrames.menu);
    await pressUntil(view, [door], (from) => toScreen(view, room, from));
  };
}

for (const shapeName of ['2400x1080', '1024x768']) {
  for (const [screen, drive] of Object.entries(drives)) {
    test(`${screen} at ${shapeName} looks like the desktop's`, { skip }, async (t) => {
      const picture = await shoot(shapeName, screen, drive);
      const desktop = path.join(desktopDir, `${screen}_${shapeName}.png`);
      if (!existsSync(desktop)) {
        t.skip(`no desktop picture ${desktop} (tools/screenshots.sh)`);
        return;
      }
      const { mean, shapeA, shapeB } = await pictureDifference(session.browser, picture, desktop);
      t.diagnostic(`${screen} ${shapeName}: mean difference ${mean.toFixed(1)}`);
      assert.deepEqual(shapeA, shapeB, 'same picture size as the desktop window');
      assert.ok(mean <= kMaxMeanDifference, `mean difference ${mean.toFixed(1)} > ${kMaxMeanDifference}`);
    });
  }
}
