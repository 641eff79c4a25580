import { launchBrowser, openPage, startServer, waitFor } from './lib.mjs';
const server = await startServer('/work/wt/web/build-web');
for (const [w, h] of [[1280, 720], [640, 360]]) {
  const browser = await launchBrowser({ viewport: { width: w, height: h }, deviceScaleFactor: 1 });
  const { page } = await openPage(browser.context, server.url + '?quick-run&traffic=two-way&density=12&autopilot&seed=1', []);
  await waitFor(page, 'drive', (s) => s.menu === 'Playing', 90);
  await page.waitForTimeout(3000);
  const t0 = await page.evaluate(() => [performance.now(), window.lanerush.state().frames]);
  await page.waitForTimeout(5000);
  const t1 = await page.evaluate(() => [performance.now(), window.lanerush.state().frames]);
  console.log(w, h, ((t1[0] - t0[0]) / (t1[1] - t0[1])).toFixed(1), 'ms/frame');
  await browser.close();
}
server.stop();
