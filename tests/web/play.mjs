// make web-test: the page played in headless Chromium as a player would, with screenshots of
// each step in <dir>/test-shots. Exits non-zero at the first step that does not happen.
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { Hands, buttons, findButton, launchBrowser, openPage, option, startServer, state, texts,
  tilt, waitFor } from './lib.mjs';

const dir = path.resolve(option('dir', 'build-web'));
const shots = path.join(dir, 'test-shots');
rmSync(shots, { recursive: true, force: true });
mkdirSync(shots, { recursive: true });
let passed = 0, failed = 0;

async function step(name, body) {
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
    throw e;
  }
}

function expect(ok, what) { if (!ok) throw new Error(what); }
const shot = (page, name) => page.screenshot({ path: path.join(shots, name + '.png') });

// Closes what stands over the start menu: the advert card and the sign-in question.
async function clearStartMenu(page, hands) {
  for (const name of ['BtnClose', 'BtnNotNow']) {
    const b = (await buttons(page)).find((x) => x.name === name);
    if (b) { await hands.tap(page, b); await page.waitForTimeout(600); }
  }
}

// Types a driver name on the sign-in question: the keys reach the game as text.
async function typeName(page, hands, name) {
  const close = (await buttons(page)).find((x) => x.name === 'BtnClose');
  if (close) { await hands.tap(page, close); await page.waitForTimeout(600); }
  await findButton(page, 'BtnShuffle', 20);
  await page.keyboard.press('Backspace');
  await page.keyboard.type(name, { delay: 60 });
  await page.waitForTimeout(600);
  const shown = (await texts(page)).find((t) => t.replace(/\|$/, '') === name);
  expect(shown, `typed ${name}, the sign-in shows ${JSON.stringify(await texts(page))}`);
}

// The top bar's figures as the player reads them: total distance ("12.3Km") and cash ("250$").
async function topBar(page) {
  const all = await texts(page);
  return { distance: all.find((t) => /^\d+(\.\d+)?Km$/.test(t)), cash: all.find((t) => /^\d+\$$/.test(t)) };
}

const server = await startServer(dir);
const browser = await launchBrowser();
const errors = [];
try {
  const { page, cdp } = await openPage(browser.context, server.url, errors);
  const hands = new Hands(cdp);

  await step('the start menu appears', async () => {
    await waitFor(page, 'the start menu', (s) => s.menu === 'Start', 90);
    await page.waitForTimeout(1500);
    await shot(page, '01-start-menu');
  });

  await step('a driver name typed on the keyboard signs in', async () => {
    await typeName(page, hands, 'Zed Racer');
    await shot(page, '02-sign-in');
    await hands.tap(page, await findButton(page, 'BtnSignIn'));
    await page.waitForTimeout(800);
    expect(!(await buttons(page)).some((b) => b.name === 'BtnShuffle'), 'the sign-in stays up');
  });

  await step('Settings set steering buttons and pedals', async () => {
    await clearStartMenu(page, hands);
    await hands.tap(page, await findButton(page, 'BtnSettings'));
    await page.waitForTimeout(800);
    for (const [button, wanted] of [['BtnSettingTilt', 'Buttons'], ['BtnSettingAcceleration', 'Manual']]) {
      for (let i = 0; i < 3 && !(await texts(page)).includes(wanted); i++) {
        await hands.tap(page, await findButton(page, button));
        await page.waitForTimeout(500);
      }
      expect((await texts(page)).includes(wanted), `${button} never shows ${wanted}`);
    }
    await shot(page, '03-settings');
    await hands.tap(page, await findButton(page, 'BtnBack'));
    await waitFor(page, 'the start menu again', (s) => s.menu === 'Start', 10);
    await page.waitForTimeout(800);
  });

  let before;
  await step('PLAY, DRIVE, one-way, CITY starts a drive', async () => {
    await hands.tap(page, await findButton(page, 'BtnPlay'));
    await page.waitForTimeout(1500);
    await shot(page, '04-garage');
    await hands.tap(page, await findButton(page, 'BtnCarSelect'));
    await page.waitForTimeout(1000);
    await shot(page, '05-traffic');
    await hands.tap(page, await findButton(page, 'BtnOneWay'));
    await page.waitForTimeout(1000);
    await shot(page, '06-environment');
    await hands.tap(page, await findButton(page, 'BtnEnvironmentCITY'));
    before = await waitFor(page, 'the drive', (s) => s.menu === 'Playing' && s.state === 'PLAYING', 30);
    await shot(page, '07-driving');
  });

  await step('20 s of driving with touch steering moves the car and the distance', async () => {
    const accelerate = await findButton(page, 'BtnAccelerate');
    const left = await findButton(page, 'BtnLeft');
    const right = await findButton(page, 'BtnRight');
    const start = await state(page);
    let xs = [start.car_x];
    // Two thumbs: one on the pedal all the way, the other steering one side then the other.
    await hands.press(1, accelerate.x, accelerate.y);
    for (let i = 0; i < 10; i++) {
      const side = i % 2 ? right : left;
      await hands.press(2, side.x, side.y);
      await page.waitForTimeout(700);
      await hands.release(2);
      await page.waitForTimeout(1300);
      const s = await state(page);
      xs.push(s.car_x);
      if (s.crashed) break;
      if (i === 4) await shot(page, '08-steering');
    }
    const s = await state(page);
    expect(s.distance_km > 0.05, `the distance did not grow: ${s.distance_km} km`);
    expect(Math.max(...xs) - Math.min(...xs) > 1, `the car did not move across the road: ${xs}`);
    expect(s.top_speed_kmh > 30, `top speed only ${s.top_speed_kmh} km/h`);
  });

  let after;
  await step('a crash leads to game over and pays cash', async () => {
    // Straight ahead into the traffic with the pedal held.
    const pedal = await findButton(page, 'BtnAccelerate').catch(() => null);
    if (pedal && !hands.down.has(1)) await hands.press(1, pedal.x, pedal.y);
    after = await waitFor(page, 'the game over', (s) => s.crashed && s.menu === 'Gameover', 120);
    await hands.release(1);
    await page.waitForTimeout(1500);
    await shot(page, '09-game-over');
    after = await state(page);
    expect(after.money > before.money, `no cash paid: ${before.money} before, ${after.money} after`);
  });

  await step('a page reload shows the same cash and distance', async () => {
    // Back on the start menu the top bar shows the totals the reload must bring back.
    await waitFor(page, 'the saves written back', () =>
      page.evaluate(() => (window.lanerush.savesKept || 0) > 0), 20);
    const saved = await state(page);
    await page.reload();
    await waitFor(page, 'the start menu after the reload', (s) => s.menu === 'Start', 90);
    await page.waitForTimeout(1500);
    const reloaded = await state(page);
    expect(reloaded.money === saved.money, `cash ${saved.money} before, ${reloaded.money} after`);
    const bar = await topBar(page);
    expect(bar.cash === `${saved.money}$`, `the top bar shows ${bar.cash}, not ${saved.money}$`);
    expect(bar.distance && bar.distance !== '0.0Km', `the top bar shows ${bar.distance} for the distance`);
    await clearStartMenu(page, hands);
    await shot(page, '10-after-reload');
  });

  await step('a second visit loads offline', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(page, 'the page\'s files kept', () => page.evaluate(async () => {
      const names = await caches.keys();
      const cache = names.length ? await caches.open(names[0]) : null;
      return !!(cache && await cache.match('lanerush.wasm') && await cache.match('lanerush.data'));
    }), 30);
    await browser.context.setOffline(true);
    try {
      await page.reload();
      await waitFor(page, 'the start menu offline', (s) => s.menu === 'Start', 90);
      await shot(page, '11-offline');
    } finally {
      await browser.context.setOffline(false);
    }
  });

  await step('EXIT closes the game with the saves kept', async () => {
    await clearStartMenu(page, hands);
    const saved = (await state(page)).money;
    await hands.tap(page, await findButton(page, 'BtnExit'));
    await page.waitForTimeout(800);
    await hands.tap(page, await findButton(page, 'BtnYes'));
    await page.waitForFunction(() => !document.getElementById('closed').hidden, null, { timeout: 10000 });
    await shot(page, '12-closed');
    await page.reload();
    const back = await waitFor(page, 'the start menu again', (s) => s.menu === 'Start', 90);
    expect(back.money === saved, `cash ${saved} before closing, ${back.money} after`);
  });

  await step('no error in the browser\'s console', async () => {
    expect(errors.length === 0, errors.join('\n'));
  });
} catch (e) {
  if (!failed) { failed++; console.log(`FAIL ${e.message}`); }
} finally {
  await browser.close();
}
// A phone: held upright first, then turned, then steered by tilting it.
if (!failed) {
  const phone = await launchBrowser({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    isMobile: true, hasTouch: true });
  const phoneErrors = [];
  try {
    const { page, cdp } = await openPage(phone.context, server.url, phoneErrors);
    const hands = new Hands(cdp);
    const card = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    await step('a portrait phone sees the turn card', async () => {
      await waitFor(page, 'the start menu', (s) => s.menu === 'Start', 90);
      await shot(page, '13-phone-portrait');
      expect((await card()) !== 'none', 'no turn card in portrait');
    });
    await step('turned to landscape, the canvas fills the screen at the pixel ratio', async () => {
      await page.setViewportSize({ width: 844, height: 390 });
      await page.waitForTimeout(1200);
      await shot(page, '14-phone-landscape');
      // The phone's keyboard types into the page's hidden field, which hands the text over.
      await typeName(page, hands, 'Ann');
      expect(await page.evaluate(() => document.activeElement && document.activeElement.id) === 'text',
        'the text field does not have the focus for the phone\'s keyboard');
      expect((await card()) === 'none', 'the turn card stays in landscape');
      // At the device's ratio, capped at 2, and lower only while frames come too slowly.
      const [w, h, cssW, cssH, device] = await page.evaluate(() => [Module.canvas.width,
        Module.canvas.height, innerWidth, innerHeight, devicePixelRatio]);
      const ratio = (await state(page)).pixel_ratio;
      expect(ratio >= 1 && ratio <= Math.min(device, 2), `drawing at ratio ${ratio} on a ${device} screen`);
      expect(Math.abs(w - cssW * ratio) <= 1 && Math.abs(h - cssH * ratio) <= 1,
        `the canvas is ${w}x${h} in a ${cssW}x${cssH} window at ratio ${ratio}`);
    });
    await step('tilt steering follows the device orientation', async () => {
      await page.goto(server.url + '?quick-run&steering=tilt&traffic=one-way&density=0');
      await waitFor(page, 'the tilt drive', (s) => s.menu === 'Playing' && s.state === 'PLAYING', 90);
      await page.waitForTimeout(500);
      await clearStartMenu(page, hands);
      await tilt(cdp, 0);
      await page.waitForTimeout(2000);
      const level = (await state(page)).car_x;
      await tilt(cdp, 35);
      await page.waitForTimeout(1500);
      const right = (await state(page)).car_x;
      await shot(page, '15-tilt-right');
      await tilt(cdp, -35);
      await page.waitForTimeout(2500);
      const left = (await state(page)).car_x;
      await shot(page, '16-tilt-left');
      expect(right > level + 0.5, `tilting right moved the car from ${level} to ${right}`);
      expect(left < right - 0.5, `tilting left moved the car from ${right} to ${left}`);
    });
    await step('a GPU\'s multisampled picture reaches the screen', async () => {
      // Phones draw through a multisampled picture, which WebGL copies to the page only between
      // buffers of one format; SwiftShader draws without unless asked.
      await page.goto(server.url + '?msaa=4');
      await waitFor(page, 'the start menu with multisampling', (s) => s.menu === 'Start', 90);
      await page.waitForTimeout(1500);
      await shot(page, 'multisampled');
    });

    await step('no error in the phone\'s console', async () => {
      expect(phoneErrors.length === 0, phoneErrors.join('\n'));
    });
  } catch (e) {
    if (!failed) { failed++; console.log(`FAIL ${e.message}`); }
  } finally {
    await phone.close();
  }
}
server.stop();
console.log(`web-test: screenshots in ${shots}`);
console.log(`web-test: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
