// The page recovers from every damaged saved file the desktop recovers
// from, case by case from the desktop's table (tests/damaged/
// damaged_files.json): the file is put into the data folder's IndexedDB
// store before the first visit; the game reaches the menu, logs no error,
// and the store then holds `<file>.damaged` with the damaged bytes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { browserSession, gameDir, gamePage, kShapes, kStartTimeoutMs, openPage, sourceDir, storedText } from './harness.mjs';

const table = JSON.parse(readFileSync(path.join(sourceDir, 'tests/damaged/damaged_files.json'), 'utf8'));
const contentOf = (c) => (c.nest ? '['.repeat(c.nest) + ']'.repeat(c.nest) : c.content);
// Pages started at once: the machine is shared, each case is a page start.
const kAtOnce = 4;

// A blank page of the game's origin, to fill its store before the game runs.
const kBlank = '/blank.html';
const session = browserSession(gameDir, gamePage, {
  replace: (name) => (name === kBlank ? { status: 200, body: '<!doctype html><title>blank</title>' } : undefined),
});
const skip = session.skip;

// Emscripten's IndexedDB file system keeps one record per path in the
// store FILE_DATA of the database named after the mount point (its layout
// as of the emscripten Debian ships: version 21, a `timestamp` index).
function seedStore(page, files) {
  return page.evaluate(
    (files) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/data', 21);
        open.onupgradeneeded = () => {
          const store = open.result.createObjectStore('FILE_DATA');
          store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const put = db.transaction('FILE_DATA', 'readwrite');
          const store = put.objectStore('FILE_DATA');
          const now = new Date();
          for (const [name, text] of Object.entries(files)) {
            const parts = name.split('/');
            for (let i = 1; i < parts.length; i++) {
              store.put({ timestamp: now, mode: 0o40755 }, '/data/' + parts.slice(0, i).join('/'));
            }
            store.put({ timestamp: now, mode: 0o100644, contents: new TextEncoder().encode(text) }, '/data/' + name);
          }
          put.oncomplete = () => {
            db.close();
            resolve();
          };
          put.onerror = () => reject(put.error);
        };
      }),
    files,
  );
}

async function recovers(c) {
  const view = await openPage(session.browser, kShapes['1024x575']);
  try {
    await view.page.goto(session.server.url(kBlank.slice(1)));
    await seedStore(view.page, { [c.file]: contentOf(c) });
    await view.page.goto(session.server.url(`${gamePage}?trace&seed=1`));
    await view.lines.waitForTrace((line) => line.screen_start === 'rm_menu', {
      timeout: kStartTimeoutMs,
      what: `screen_start rm_menu (${c.file}: ${c.name})`,
    });
    const deadline = Date.now() + kStartTimeoutMs;
    let kept = null;
    while (kept === null && Date.now() < deadline) {
      kept = await storedText(view.page, '/data/' + c.file + '.damaged');
      if (kept === null) await new Promise((resolve) => setTimeout(resolve, 200));
    }
    assert.equal(kept, contentOf(c), `${c.file}.damaged holds the damaged bytes (${c.name})`);
    assert.deepEqual(view.lines.errors, [], `no page errors (${c.file}: ${c.name})`);
  } finally {
    await view.context.close();
  }
}

test('every damaged file of the desktop\'s table is kept aside and the menu is reached', { skip }, async () => {
  assert.ok(table.cases.length > 0);
  for (let i = 0; i < table.cases.length; i += kAtOnce) {
    await Promise.all(table.cases.slice(i, i + kAtOnce).map(recovers));
  }
});
