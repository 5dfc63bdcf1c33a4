// The game page in headless Chromium, read through its trace on the
// console (?trace: one JSON line per event, as the desktop writes it) and
// driven by touches at the game's layout points.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  browserSession,
  browserFrames,
  gameDir,
  gamePage,
  kShapes,
  kStartTimeoutMs,
  openPage,
  pressUntil,
  waitForStored,
} from './harness.mjs';


// Layout points (the 1024x575 reference area): the menu's door to the
// piano, the piano's first five keys, its record and play buttons.
const kPianoDoor = [224, 384];
const kPianoKeys = [80, 184, 288, 392, 496].map((x) => [x, 400]);
const kRecord = [950, 150];
const kPlay = [950, 260];
// On the 1024x575 shape layout points are page pixels, wherever the game
// anchors its edge buttons.
const kPhone = kShapes['1024x575'];

const isNote = (line) => line.sound_play?.startsWith('snd_first_room_piano_');

const session = browserSession(gameDir, gamePage);
const skip = session.skip;

async function withPage(shape, body) {
  const view = await openPage(session.browser, shape);
  try {
    await body(view);
    assert.deepEqual(view.lines.errors, [], 'the page logged no errors');
  } finally {
    await view.context.close();
  }
}

async function start(view, query = '') {
  await view.page.goto(session.server.url(`${gamePage}?trace&seed=1${query}`));
  return view.lines.waitForTrace((line) => line.screen_start === 'rm_menu', {
    timeout: kStartTimeoutMs,
    what: 'screen_start rm_menu',
  });
}

// The notes that follow console line `from`, once `count` have come.
async function notesAfter(view, from, count) {
  await view.lines.waitForTrace(() => view.lines.trace(from).filter(isNote).length >= count, {
    from,
    what: `${count} piano notes`,
  });
  return view.lines.trace(from).filter(isNote);
}

// Fingers on `points` until `count` notes have come.
function press(view, points, count = points.length) {
  return pressUntil(view, points, async (from) => ({ from, notes: await notesAfter(view, from, count) }));
}

// A button that sounds when pressed: held until it does.
function tapButton(view, point) {
  return pressUntil(view, [point], (from) =>
    view.lines.waitForTrace((line) => line.sound_play === 'fx_button', { from, what: 'fx_button' }),
  );
}

// A button that acts when released: held for a few game frames.
async function tapReleaseButton(view, point) {
  const from = view.lines.mark;
  await pressUntil(view, [point], () => browserFrames(view, 6));
  return view.lines.waitForTrace((line) => line.sound_play === 'fx_button', { from, what: 'fx_button' });
}

async function openPiano(view) {
  await start(view);
  const from = view.lines.mark;
  await tapButton(view, kPianoDoor);
  await view.lines.waitForTrace((line) => line.screen_start === 'firstRoom', { from, what: 'firstRoom' });
}

test('the start reaches the menu', { skip }, async () => {
  await withPage(kShapes['2400x1080'], async (view) => {
    const menu = await start(view);
    const ended = view.lines.trace().find((line) => line.screen_end === 'rm_start');
    assert.ok(ended, 'the start screen ended first');
    assert.ok(menu.frame >= ended.frame);
  });
});

test('five fingers at once on the piano play five notes in one frame', { skip }, async () => {
  await withPage(kShapes['2400x1080'], async (view) => {
    await openPiano(view);
    const { from, notes } = await press(view, kPianoKeys);
    assert.equal(new Set(notes.map((n) => n.sound_play)).size, 5, JSON.stringify(notes));
    assert.deepEqual(new Set(notes.map((n) => n.frame)).size, 1, JSON.stringify(notes));
    // No note more from the same fingers (a pointer the browser made up from
    // a touch would be one), a few frames on.
    await browserFrames(view, 20);
    assert.equal(view.lines.trace(from).filter(isNote).length, 5);
  });
});

test('a note comes one frame after its touch', { skip }, async () => {
  // The record button sounds in the frame of its touch, so it dates the
  // touch; four keys pressed with it in the same touch event.
  await withPage(kPhone, async (view) => {
    await openPiano(view);
    const from = view.lines.mark;
    const { notes } = await press(view, [kRecord, ...kPianoKeys.slice(0, 4)], 4);
    const button = view.lines.trace(from).find((line) => line.sound_play === 'fx_button');
    assert.ok(button, 'the record button sounded');
    for (const note of notes) assert.equal(note.frame, button.frame + 1, JSON.stringify(note));
  });
});

test('a recording replays its notes with their spacing', { skip }, async () => {
  await withPage(kPhone, async (view) => {
    await openPiano(view);
    await tapButton(view, kRecord);
    // The recording starts once the button's squeeze is over (some 20 game
    // frames), which the trace does not show: some 60 game frames, for a slow machine.
    await browserFrames(view, 120);
    const played = [];
    for (const key of [kPianoKeys[0], kPianoKeys[2], kPianoKeys[4]]) {
      played.push(...(await press(view, [key])).notes);
    }
    const from = view.lines.mark;
    await tapReleaseButton(view, kPlay);
    const replayed = await notesAfter(view, from, played.length);
    const names = (notes) => notes.map((n) => n.sound_play);
    const gaps = (notes) => notes.slice(1).map((n, i) => n.frame - notes[i].frame);
    assert.deepEqual(names(replayed), names(played));
    assert.deepEqual(gaps(replayed), gaps(played));
  });
});

test('the data folder survives a reload: the session count goes on', { skip }, async () => {
  const sessionNumber = (view) =>
    view.lines.waitForTrace((line) => line.analytics === 'session_numb', { what: 'session_numb' });
  await withPage(kPhone, async (view) => {
    // A link cannot move the data folder out of IndexedDB.
    await start(view, '&data-dir=/tmp/elsewhere');
    assert.equal((await sessionNumber(view)).doc, '{"1":""}');
    // The settings file reaches IndexedDB (the data folder's store) after
    // its save; the reload must find it there.
    await waitForStored(view.page, '/data/setting.json');
    const mark = view.lines.mark;
    await view.page.reload();
    await view.lines.waitForTrace((line) => line.screen_start === 'rm_menu', {
      from: mark,
      timeout: kStartTimeoutMs,
    });
    const second = await view.lines.waitForTrace((line) => line.analytics === 'session_numb', { from: mark });
    assert.equal(second.doc, '{"2":""}');
  });
});
