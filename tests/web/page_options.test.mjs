// Options a link sets on the page: only values of their option's kind pass.
// Each refused option is named once on the console and the game starts
// without it: no value carries another option (?offline=--frames=60 used
// to end the game; a trace sent to a saved file emptied it).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, gameDir, gamePage, kShapes, kStartTimeoutMs, openPage } from './harness.mjs';

// Each refused, as [name, value]; '' is a bare ?name.
const kRefused = [
  ['offline', '--frames=60'],
  ['trace-debug', '--frames=60'],
  ['seed', '--frames=60'],
  ['seed', '12x'],
  ['platform', 'android --frames=60'],
  ['device-lang', 'deu'],
  ['device-lang', '--frames=60'],
  ['date', '--frames=60'],
  ['assets-delay', '-2'],
  ['ads-banner-fill', 'sometimes'],
  ['ads-dismiss-delay', '-1'],
  ['ads-consent', 'age_gate --frames=60'],
  ['ads-consent-value', '--frames=60'],
  ['promo-get', '--frames=60'],
  ['promo-link', 'javascript:alert(1)'],
  ['promo-life', '99999999999'],
  ['update-result', '--frames=60'],
  ['ads-anything', '1'],
  ['promo-anything', '1'],
  ['data-dir', '/tmp'],
  ['frames', '60'],
  ['script', '/data/setting.json'],
  ['__proto__', ''],
  // Of its kind for the page, out of range for the game.
  ['promo-pause', '0'],
  ['date', '2025-02-30T00:00:00'],
];

const session = browserSession(gameDir, gamePage);
const skip = session.skip;

test('each refused option is named once and the game plays on without it', { skip }, async () => {
  const view = await openPage(session.browser, kShapes['1024x575']);
  try {
    const query = new URLSearchParams([['trace', ''], ['seed', '1'], ...kRefused]);
    // A trace sent to the settings file would empty it.
    query.append('trace', '/data/setting.json');
    await view.page.goto(session.server.url(`${gamePage}?${query}`));
    await view.lines.waitForTrace((line) => line.screen_start === 'rm_menu', {
      timeout: kStartTimeoutMs,
      what: 'screen_start rm_menu',
    });
    // Past the frame the smuggled --frames=60 would have ended the run at.
    await view.lines.waitForTrace((line) => line.frame >= 120, { timeout: kStartTimeoutMs, what: 'frame 120' });
    const refusals = view.lines.lines.filter((line) => line.startsWith('tinytunes: page option refused: '));
    for (const [name, value] of kRefused) {
      const named = refusals.filter((line) => line.includes(JSON.stringify(name) + (value === '' ? ' ' : '=' + JSON.stringify(value))) || line.includes(`--${name}=${value} `));
      assert.equal(named.length, 1, `${name}=${value} is named once: ${refusals.join(' | ')}`);
    }
    assert.equal(refusals.length, kRefused.length + 1, 'the second ?trace is refused too');
    assert.ok(!view.lines.lines.includes('tinytunes: ended'), 'the game did not end');
    assert.deepEqual(view.lines.errors, []);
  } finally {
    await view.context.close();
  }
});

test('values of their kind pass', { skip }, async () => {
  const view = await openPage(session.browser, kShapes['1024x575']);
  try {
    await view.page.goto(session.server.url(`${gamePage}?trace&seed=7&device-lang=de&assets-delay=-1&promo-life=5`));
    await view.lines.waitForTrace((line) => line.screen_start === 'rm_menu', {
      timeout: kStartTimeoutMs,
      what: 'screen_start rm_menu',
    });
    assert.deepEqual(
      view.lines.lines.filter((line) => line.startsWith('tinytunes: page option refused')),
      [],
    );
    assert.deepEqual(view.lines.errors, []);
  } finally {
    await view.context.close();
  }
});
