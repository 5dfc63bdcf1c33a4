// A sound pack downloaded on a slow network: the page's frames keep coming
// while the archive trickles in, and the pack is installed; a wrong archive
// is refused and installs nothing. The first start with a German device
// language downloads the German pack by itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { browserSession, gameDir, gamePage, kShapes, kStartTimeoutMs, openPage, serve } from './harness.mjs';


const kArchive = '/packs/sound/de.tar.gz';
// The archive's transfer time, and the longest pause between two of the
// page's frames allowed during it (a loaded machine skips a few frames; a
// frame waiting for the transfer pauses for all of it).
const kTransferMs = 3000;
const kLongestPauseMs = 1000;

const session = browserSession(gameDir, gamePage, { slow: (name) => (name === kArchive ? kTransferMs : 0) });
const skip = session.skip;

test('frames keep coming while a pack downloads, and the pack installs', { skip }, async () => {
  const view = await openPage(session.browser, kShapes['1024x575']);
  try {
    // Every frame's time, from the page's start.
    await view.page.addInitScript(() => {
      window.frameTimes = [];
      const step = (time) => {
        window.frameTimes.push(time);
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
    await view.page.goto(session.server.url(`${gamePage}?trace&seed=1&device-lang=de`));
    await view.lines.waitForTrace((line) => line.call === 'pack_download' && line.args?.[0] === 'sound/de', {
      timeout: kStartTimeoutMs,
      what: 'pack_download sound/de',
    });
    await view.page.waitForFunction(() => FS.analyzePath('/data/sound/de/sounds.json').exists, null, {
      timeout: kStartTimeoutMs,
      polling: 100,
    });
    const { transfer, pause } = await view.page.evaluate((archive) => {
      const entry = performance.getEntriesByType('resource').find((e) => new URL(e.name).pathname === archive);
      const times = window.frameTimes;
      // The longest pause between frames that overlaps the transfer.
      let pause = 0;
      for (let i = 1; i < times.length; i++) {
        if (times[i] < entry.startTime || times[i - 1] > entry.responseEnd) continue;
        pause = Math.max(pause, times[i] - times[i - 1]);
      }
      return { transfer: entry.responseEnd - entry.startTime, pause };
    }, kArchive);
    console.log(`archive transfer ${transfer.toFixed(0)} ms, longest pause between frames ${pause.toFixed(0)} ms`);
    assert.ok(transfer >= kTransferMs * 0.8, `the archive trickled (${transfer} ms)`);
    assert.ok(pause < kLongestPauseMs, `frames paused ${pause} ms during the transfer`);
    assert.deepEqual(view.lines.errors, [], 'the page logged no errors');
  } finally {
    await view.context.close();
  }
});

// The archive's size as the signed index gives it.
function archiveSize() {
  const index = JSON.parse(readFileSync(path.join(gameDir, 'packs/index.json'), 'utf8'));
  return index.packs.find((p) => p.path === 'sound/de').size;
}

test('a wrong archive is refused and nothing is installed', { skip }, async (t) => {
  const size = archiveSize();
  const cases = [
    {
      name: 'longer than the index says',
      answer: { status: 200, body: Buffer.alloc(size + 1) },
      log: `more than ${size} bytes`,
    },
    { name: 'its size but other bytes', answer: { status: 200, body: Buffer.alloc(size) }, log: 'not installed' },
    { name: 'an HTTP error', answer: { status: 404, body: '' }, log: 'HTTP 404' },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const broken = await serve(gameDir, { replace: (name) => (name === kArchive ? c.answer : undefined) });
      const view = await openPage(session.browser, kShapes['1024x575']);
      try {
        await view.page.goto(broken.url(`${gamePage}?trace&trace-debug&seed=1&device-lang=de`));
        const line = await view.lines.waitForTrace((l) => l.log?.startsWith('packs: sound/de not'), {
          timeout: kStartTimeoutMs,
          what: 'packs: sound/de not ...',
        });
        assert.ok(line.log.includes(c.log), line.log);
        assert.equal(await view.page.evaluate(() => FS.analyzePath('/data/sound/de').exists), false);
      } finally {
        await view.context.close();
        await broken.close();
      }
    });
  }
});
