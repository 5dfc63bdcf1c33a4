// The page has no advertising network: no banner and no interstitial on any
// screen, whatever the address asks for, and leaving a music screen goes
// straight back to the menu (the game's path for an advert that never came).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browserFrames,
  browserSession,
  gameDir,
  gamePage,
  kShapes,
  kStartTimeoutMs,
  openPage,
  pressUntil,
} from './harness.mjs';

// Layout points (the 1024x575 reference area, page pixels on that shape):
// the menu's doors and the music screens' home button.
const kDoors = [
  ['firstRoom', [224, 384]],
  ['secondRoom', [512, 160]],
  ['thirdRoom', [800, 416]],
];
const kHome = [950, 50];
// Game frames from the home button's press to the menu: its squeeze, the
// end of play and the change of screen, with no advert to wait for.
const kLeaveFrames = 90;

const session = browserSession(gameDir, gamePage);
const skip = session.skip;

function tapButton(view, point) {
  return pressUntil(view, [point], (from) =>
    view.lines.waitForTrace((line) => line.sound_play === 'fx_button', { from, what: 'fx_button' }),
  );
}

// Any sign of an advert in the trace: a banner made visible, an interstitial
// shown, or the counters the game reports when one is.
function advertLines(lines) {
  return lines.filter(
    (line) =>
      (line.service === 'ads' && line.call === 'ads_banner_set_visible' && line.args?.[0] === 1) ||
      (line.service === 'ads' && line.call === 'ads_interstitial_show') ||
      (line.analytics === 'ads_counter' && /before_banner|show_banner|before_inter|after_inter/.test(line.doc ?? '')),
  );
}

test('no advert on any screen, and each music screen leaves straight to the menu', { skip }, async () => {
  const view = await openPage(session.browser, kShapes['1024x575']);
  try {
    // The stand-in's knobs would fill every request on the desktop.
    await view.page.goto(
      session.server.url(`${gamePage}?trace&seed=1&ads-banner-fill=always&ads-interstitial-fill=always`),
    );
    await view.lines.waitForTrace((line) => line.screen_start === 'rm_menu', {
      timeout: kStartTimeoutMs,
      what: 'screen_start rm_menu',
    });
    for (const [room, door] of kDoors) {
      let from = view.lines.mark;
      await tapButton(view, door);
      await view.lines.waitForTrace((line) => line.screen_start === room, { from, what: room });
      // Long enough for a banner to load and show (30 game frames) twice over.
      await browserFrames(view, 200);
      assert.deepEqual(advertLines(view.lines.trace()), [], `an advert on ${room}`);
      from = view.lines.mark;
      const pressed = await tapButton(view, kHome);
      const menu = await view.lines.waitForTrace((line) => line.screen_start === 'rm_menu', {
        from,
        what: `rm_menu after ${room}`,
      });
      assert.ok(menu.frame - pressed.frame <= kLeaveFrames, `${room}: ${menu.frame - pressed.frame} frames`);
      const screens = view.lines.trace(from).filter((line) => line.screen_start).map((l) => l.screen_start);
      assert.deepEqual(screens.slice(0, 2), ['rm_free_res', 'rm_menu'], `${room}: ${screens}`);
    }
    assert.deepEqual(advertLines(view.lines.trace()), []);
    assert.deepEqual(view.lines.errors, [], 'the page logged no errors');
  } finally {
    await view.context.close();
  }
});
