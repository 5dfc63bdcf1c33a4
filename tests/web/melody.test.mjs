// The melody keepsake in the page: a recording made on the piano survives
// a reload, and the parent corner's "Keep our melody" offers it as a
// download (headless Chromium has no share sheet) of a valid OGG Vorbis
// file, mono at 48 kHz.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import {
  browserSession,
  browserFrames,
  gameDir,
  gamePage,
  kAnswerTimeoutMs,
  kShapes,
  kStartTimeoutMs,
  openPage,
  pressUntil,
  waitForStored,
} from './harness.mjs';

// Layout points of the 1024x575 reference area, which on this shape are
// page pixels.
const kPhone = kShapes['1024x575'];
const kPianoDoor = [224, 384];
const kPianoKeys = [80, 288, 496].map((x) => [x, 400]);
const kRecord = [950, 150];
const kPlay = [950, 260];
const kParental = [68, 67];
const kAnswers = [0, 1, 2, 3].map((i) => [303 + 150 * i, 407.5]);
const kKeepPill = [440, 100];
const kGateTries = 24;

const session = browserSession(gameDir, gamePage);
const skip = session.skip;

const isNote = (line) => line.sound_play?.startsWith('snd_first_room_piano_');

function tapButton(view, point, what = 'fx_button') {
  return pressUntil(view, [point], (from) =>
    view.lines.waitForTrace((line) => line.sound_play === 'fx_button', { from, what }),
  );
}

async function start(view) {
  const from = view.lines.mark;
  await view.page.goto(session.server.url(`${gamePage}?trace&seed=1`));
  await view.lines.waitForTrace((line) => line.screen_start === 'rm_menu', {
    from,
    timeout: kStartTimeoutMs,
    what: 'screen_start rm_menu',
  });
}

// Opens the gate and taps an answer until one is right (each opening asks
// a new sum): the corner starts.
async function intoTheCorner(view) {
  for (let i = 0; i < kGateTries; ++i) {
    await tapButton(view, kParental, 'the parent-corner button');
    await browserFrames(view, 20);
    const from = view.lines.mark;
    await tapButton(view, kAnswers[i % kAnswers.length], 'an answer');
    const solved = await view.lines.waitForTrace((line) => line.doc?.includes('solve_capcha'), {
      from,
      what: 'the gate answered',
    });
    if (solved.doc.includes('"1"')) {
      await view.lines.waitForTrace((line) => line.screen_start === 'rm_parental', { from });
      return;
    }
    await browserFrames(view, 20);
  }
  assert.fail(`no right answer in ${kGateTries} tries`);
}

test('a piano recording is kept from the corner as a downloaded OGG file', { skip }, async () => {
  const view = await openPage(session.browser, kPhone);
  try {
    await start(view);
    await tapButton(view, kPianoDoor);
    await view.lines.waitForTrace((line) => line.screen_start === 'firstRoom', { what: 'firstRoom' });
    await tapButton(view, kRecord);
    await browserFrames(view, 120);  // the recording starts after the button's squeeze
    for (const key of kPianoKeys) {
      await pressUntil(view, [key], (from) => view.lines.waitForTrace(isNote, { from, what: 'a note' }));
    }
    // The play button ends the recording, which is saved.
    const from = view.lines.mark;
    await pressUntil(view, [kPlay], () => browserFrames(view, 6));
    await view.lines.waitForTrace((line) => line.file === 'melody.map', { from, what: 'melody.map saved' });
    await waitForStored(view.page, '/data/melody.map');

    await view.page.reload();
    await start(view);
    await intoTheCorner(view);
    const download = view.page.waitForEvent('download', { timeout: kStartTimeoutMs });
    const keep = view.lines.mark;
    await tapButton(view, kKeepPill, 'the keep pill');
    await view.lines.waitForTrace((line) => line.service === 'melody' && line.call === 'keep', {
      from: keep,
      timeout: kAnswerTimeoutMs,
      what: 'melody keep',
    });
    const file = await download;
    assert.match(file.suggestedFilename(), /^Tinytunes \d{4}-\d{2}-\d{2} piano\.ogg$/);
    const bytes = await readFile(await file.path());
    assert.equal(bytes.subarray(0, 4).toString('latin1'), 'OggS', 'an Ogg page first');
    // The Vorbis identification header: packet type 1, "vorbis", version,
    // channels, rate (little-endian).
    const id = bytes.indexOf(Buffer.from('\x01vorbis', 'latin1'));
    assert.ok(id > 0, 'a Vorbis stream');
    assert.equal(bytes.readUInt8(id + 11), 1, 'one channel');
    assert.equal(bytes.readUInt32LE(id + 12), 48000, '48 kHz');
    assert.ok(bytes.length > 4000, `a file with sound in it (${bytes.length} bytes)`);
    assert.deepEqual(view.lines.errors, [], 'the page logged no errors');
  } finally {
    await view.context.close();
  }
});
