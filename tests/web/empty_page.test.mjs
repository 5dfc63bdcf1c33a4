// The comparison page starts in headless Chromium with WebGL and sizes its
// canvas to the page in device pixels, at each shape we look at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, emptyDir, emptyPage, kShapes, openPage } from './harness.mjs';

const session = browserSession(emptyDir, emptyPage);
const skip = session.skip;

for (const [name, shape] of Object.entries(kShapes)) {
  test(`empty page at ${name}: first frame, canvas in device pixels`, { skip }, async () => {
    const view = await openPage(session.browser, shape);
    try {
      await view.page.goto(session.server.url(emptyPage));
      const ms = await view.lines.firstFrame();
      assert.ok(ms > 0, `first frame at ${ms} ms`);
      const size = await view.page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        return [canvas.width, canvas.height];
      });
      assert.deepEqual(size, [shape.width * shape.scale, shape.height * shape.scale]);
      assert.deepEqual(view.lines.errors, []);
    } finally {
      await view.context.close();
    }
  });
}
