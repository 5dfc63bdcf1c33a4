// The comparison page starts in headless Chromium with WebGL and sizes its
// canvas to the page in device pixels, at each shape we look at.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { unlessBuilt, emptyDir, emptyPage, kShapes, launch, openPage, serve } from './harness.mjs';

const skip = unlessBuilt(emptyDir, emptyPage);
let server;
let browser;
before(async () => {
  if (skip) return;
  server = await serve(emptyDir);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

for (const [name, shape] of Object.entries(kShapes)) {
  test(`empty page at ${name}: first frame, canvas in device pixels`, { skip }, async () => {
    const view = await openPage(browser, shape);
    try {
      await view.page.goto(server.url(emptyPage));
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
