// Every view laid out in the real window at 880, 1280 and 1600 px, and at 1280 again after 1600, in both
// themes, over four years of runs and rides, two of health days, a plan and fitness tests: the page is never
// wider than the window (nor taller, where its main area scrolls by itself), no two texts are drawn over each
// other, and no button's centre is covered by another element, at any scroll position (the floating support
// button may cover content only while the content can still scroll out from under it). The Settings cards,
// the setup, an open method panel and the share card are visited too, and the Week view is looked at again
// right after each resize. A run that asks for screenshots (PACELOOM_SCREENSHOTS_ALL=1) keeps one of each
// place for a look.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, removeDataHome, seedHealthDays, startOn } from './data.mjs';
import { addDays, today } from './dates.mjs';
import { shownWindows } from './desktop.mjs';
import { click, reloadPage, screenshotForReview, screenshotOnFailure, settled } from './page.mjs';
import { seedYear } from './yearData.mjs';

const run = promisify(execFile);
const height = 820;
// 1280 comes twice: charts drawn at 1600 must follow the window back.
const widths = [880, 1280, 1600, 1280];
const years = 4;

function healthDays() {
  return Array.from({ length: 730 }, (_, i) => ({
    date: addDays(today, i - 730),
    resting_hr: 44 + (i % 7) + (i % 23 === 0 ? 8 : 0),
    hrv_night: 56 + ((i * 7) % 15),
    hrv_weekly: 60 + (i % 6),
    hrv_status: 'BALANCED',
    hrv_low: 52,
    hrv_high: 74,
    sleep_s: (6.4 + ((i * 3) % 10) / 5) * 3600,
    sleep_score: 65 + (i % 30),
    body_battery_max: 78 + ((i * 5) % 23),
  }));
}

/** Sizes the window; WebKitWebDriver's own window command where it works, else the X window itself. */
async function sizeWindow(session, width) {
  try {
    await session.command('POST', '/window/rect', { width, height });
  } catch {
    const [id] = await shownWindows('Paceloom');
    await run('xdotool', ['windowsize', '--sync', id, String(width), String(height)]);
  }
  await session.waitFor(`return window.innerWidth === ${width}`, `a window ${width} px wide`);
  await settled(session, `the page at ${width} px`); // charts follow their boxes through a resize observer
}

// What is wrong with the page at the current scroll position, as texts. The page scrolls as a whole, or (in
// narrow windows) its main area does.
const faultsHere = `
  const [atBottom] = arguments;
  const faults = [];
  const floatingOf = (el) => {
    for (let e = el; e && e !== document.body; e = e.parentElement) {
      const position = getComputedStyle(e).position;
      if (position === 'fixed' || position === 'sticky') return e;
    }
    return null;
  };
  // The boxes that clip an element's drawing: its own and its ancestors' with overflow other than visible.
  const clipOf = (el) => {
    let box = { left: -Infinity, top: -Infinity, right: Infinity, bottom: Infinity };
    for (let e = el; e && e !== document.documentElement; e = e.parentElement) {
      const style = getComputedStyle(e);
      if (style.overflowX === 'visible' && style.overflowY === 'visible' && style.clip === 'auto') continue;
      const r = e.getBoundingClientRect();
      box = { left: Math.max(box.left, r.left), top: Math.max(box.top, r.top), right: Math.min(box.right, r.right), bottom: Math.min(box.bottom, r.bottom) };
    }
    return box;
  };
  const cut = (r, c) => ({ left: Math.max(r.left, c.left), top: Math.max(r.top, c.top), right: Math.min(r.right, c.right), bottom: Math.min(r.bottom, c.bottom) });
  const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const name = (el) => (el.getAttribute('aria-label') || el.textContent || el.tagName).replace(/\\s+/g, ' ').trim().slice(0, 50);

  const main = document.querySelector('.main');
  if (document.documentElement.scrollWidth > innerWidth) faults.push('the page is ' + document.documentElement.scrollWidth + ' px wide in a window of ' + innerWidth);
  if (main && main.scrollWidth > main.clientWidth + 1) faults.push('the main area is ' + main.scrollWidth + ' px wide in ' + main.clientWidth);
  if (main && getComputedStyle(main).overflowY !== 'visible' && document.documentElement.scrollHeight > innerHeight)
    faults.push('the page scrolls, ' + document.documentElement.scrollHeight + ' px tall in a window of ' + innerHeight + ', while its main area scrolls by itself');

  // Texts: every text node's line boxes (an SVG text's box), cut to what clips it and to the window.
  const boxes = [];
  const clips = new Map();
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  const svgSeen = new Set();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.textContent.trim()) continue;
    let el = node.parentElement;
    if (!el || el.closest('select, option, textarea, script, style, title, .tooltip')) continue;
    // What a closed disclosure holds is not drawn, though the engine still gives it boxes.
    const closed = el.closest('details:not([open])');
    if (closed && !closed.querySelector(':scope > summary')?.contains(el)) continue;
    if (!el.checkVisibility({ opacityProperty: true, visibilityProperty: true, contentVisibilityAuto: true })) continue;
    if (floatingOf(el)) continue;
    let rects;
    if (el instanceof SVGElement) {
      el = el.closest('text') ?? el;
      if (svgSeen.has(el)) continue;
      svgSeen.add(el);
      rects = [el.getBoundingClientRect()];
    } else {
      range.selectNodeContents(node);
      rects = [...range.getClientRects()];
    }
    if (!clips.has(el)) clips.set(el, clipOf(el));
    for (const rect of rects) {
      const r = cut(cut(rect, clips.get(el)), view);
      if (r.right - r.left > 2 && r.bottom - r.top > 2) boxes.push({ r, el, text: node.textContent.trim().slice(0, 40) });
    }
  }
  boxes.sort((a, b) => a.r.top - b.r.top);
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length && boxes[j].r.top < boxes[i].r.bottom - 2; j++) {
      const [a, b] = [boxes[i], boxes[j]];
      if (a.el === b.el) continue;
      const w = Math.min(a.r.right, b.r.right) - Math.max(a.r.left, b.r.left);
      const h = Math.min(a.r.bottom, b.r.bottom) - Math.max(a.r.top, b.r.top);
      if (w > 2 && h > 2) faults.push('"' + a.text + '" overlaps "' + b.text + '" at ' + Math.round(a.r.left) + ',' + Math.round(a.r.top));
    }
  }

  // Buttons: what is under each visible button's centre is the button itself or something inside it. A bar
  // that sticks may cover content scrolled beneath it; the floating support button may too, except once the
  // content has scrolled as far as it goes; an open method panel lies over the page by design.
  for (const button of document.querySelectorAll('button')) {
    if (!button.checkVisibility({ opacityProperty: true, visibilityProperty: true })) continue;
    const r = button.getBoundingClientRect();
    if (r.width < 2 || r.height < 2) continue;
    const x = r.left + r.width / 2;
    const y = r.top + r.height / 2;
    const c = clipOf(button.parentElement);
    if (x < Math.max(0, c.left) || x >= Math.min(innerWidth, c.right) || y < Math.max(0, c.top) || y >= Math.min(innerHeight, c.bottom)) continue;
    const hit = document.elementFromPoint(x, y);
    if (!hit || button === hit || button.contains(hit)) continue;
    const over = floatingOf(hit);
    const passing = hit.closest('.method-panel') !== null || (over !== null && floatingOf(button) === null && !(atBottom && over.closest('.support-fab')));
    if (!passing) faults.push('the button "' + name(button) + '" is covered at its centre by ' + hit.tagName.toLowerCase() + '.' + [...hit.classList].join('.') + ' "' + name(hit) + '"');
  }
  return faults;`;

// Each scroll position a window's height apart, the last one at the end; faults found anywhere, once each.
const walkScript = `
  const [check] = args;
  const main = document.querySelector('.main');
  const scroller = main && main.scrollHeight > main.clientHeight + 1 && getComputedStyle(main).overflowY !== 'visible' ? main : document.scrollingElement;
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const faults = new Set();
  let faultTop = null;
  const end = scroller.scrollHeight - scroller.clientHeight;
  const step = Math.max(200, scroller.clientHeight - 120);
  for (let top = 0; ; top = Math.min(end, top + step)) {
    scroller.scrollTo({ top, behavior: 'instant' });
    await frame();
    for (const fault of new Function(check)(top >= end)) {
      faults.add(fault);
      faultTop ??= top;
    }
    if (top >= end) break;
  }
  return { faults: [...faults], faultTop };`;

// Scrolls the page (or its main area) to `top`, 'end' for as far as it goes.
const scrollScript = `
  const [to] = arguments;
  const main = document.querySelector('.main');
  const scroller = main && main.scrollHeight > main.clientHeight + 1 && getComputedStyle(main).overflowY !== 'visible' ? main : document.scrollingElement;
  scroller.scrollTo({ top: to === 'end' ? scroller.scrollHeight : to, behavior: 'instant' });`;

const navButton = (session, label) =>
  session.execute(`return [...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === ${JSON.stringify(label)}) ?? null`);

async function showView(session, label, ready) {
  await click(session, await navButton(session, label));
  await session.waitFor(`return !!document.querySelector(${JSON.stringify(ready)})`, `the ${label} view`, 30000);
  await settled(session, `the ${label} view`);
}

// The places visited at each size: a view, or a view with something opened in it.
const places = [
  { id: 'standing', open: (s) => showView(s, 'Where I stand', '.standing svg[aria-label^="Fitness and fatigue"]'), sections: ['sec-shape', 'sec-profile', 'sec-recovery', 'sec-load'] },
  {
    id: 'method-panel',
    open: async (s) => {
      await showView(s, 'Where I stand', '.standing .profile-card');
      await click(s, await s.execute("return document.querySelector('.standing .method-link')"));
      await s.waitFor("return !!document.querySelector('.method-panel')", 'the method panel');
      await settled(s, 'the method panel');
    },
    close: async (s) => click(s, await s.execute("return document.querySelector('.method-panel-close')")),
  },
  { id: 'macro', open: (s) => showView(s, 'Macro plan', '.macro-view') },
  {
    id: 'share',
    open: async (s) => {
      await showView(s, 'Macro plan', '.macro-view');
      await click(s, await s.execute("return [...document.querySelectorAll('.macro-view button')].find((b) => b.textContent.trim() === 'Share')"));
      await s.waitFor("return !!document.querySelector('.share-panel')", 'the share card');
      await settled(s, 'the share card');
    },
    close: async (s) => click(s, await s.execute("return [...document.querySelectorAll('.macro-view button')].find((b) => b.textContent.trim() === 'Share')")),
  },
  { id: 'season', open: (s) => showView(s, 'Season', '.season .bt-bar') },
  { id: 'methods', open: (s) => showView(s, 'Methods', '.method-row') },
  { id: 'settings', open: (s) => showView(s, 'Settings', '.settings-grid .athlete-card') },
  // Last, so the window is resized under it: its charts must follow without the view being drawn anew.
  { id: 'week', open: (s) => showView(s, 'Week', '.week-view .week-overview') },
];

const faultsOfPlace = (session) => session.executeAsync(walkScript, faultsHere);

describe('the layout at every window size, in both themes', () => {
  let dataHome;
  let session;
  const found = [];

  before(async () => {
    dataHome = await createDataHome();
    await seedHealthDays(dataHome, healthDays());
    session = await startOn(dataHome);
    // A long view is walked screen by screen in one script; on a busy machine that takes more than the
    // driver's default half minute.
    await session.command('POST', '/timeouts', { script: 180000 });
    await seedYear(session, { years, commuteKm: null });
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  // A screenshot of where the first fault was found (the test then fails), and, when asked for, of the
  // place's top, end and sections.
  async function look(name, sections = []) {
    const result = await faultsOfPlace(session);
    if (!Array.isArray(result?.faults)) throw new Error(`the layout check failed: ${JSON.stringify(result)}`);
    if (result.faultTop !== null) {
      await session.execute(scrollScript, result.faultTop);
      await settled(session, `the page where ${name} has a fault`);
      await session.screenshot(`layout-${name}-fault`);
    }
    for (const [suffix, top] of [['', 0], ['-end', 'end']]) {
      await session.execute(scrollScript, top);
      await screenshotForReview(session, `layout-${name}${suffix}`);
    }
    for (const id of sections) {
      await session.execute(`document.getElementById(${JSON.stringify(id)}).scrollIntoView({ block: 'start' })`);
      await screenshotForReview(session, `layout-${name}-${id}`);
    }
    await session.execute(scrollScript, 0);
    for (const fault of result.faults) found.push(`${name}: ${fault}`);
  }

  for (const theme of ['dark', 'light']) {
    it(`lays every view out at ${widths.join(', ')} px in the ${theme} theme`, async () => {
      // An older version seen before shows the release notes' banner above every view.
      await callFromPage(session, 'set_setting', { key: 'theme', value: theme });
      await callFromPage(session, 'set_setting', { key: 'last_seen_version', value: '0.0.1' });
      await reloadPage(session);
      await session.waitFor("return !!document.querySelector('.sidebar .nav')", 'the sidebar', 30000);
      const start = found.length;
      for (const [round, width] of widths.entries()) {
        await sizeWindow(session, width);
        if (round > 0) await look(`${theme}-${width}${round === 3 ? '-again' : ''}-resized-week`);
        for (const place of places) {
          await place.open(session);
          await look(`${theme}-${width}${round === 3 ? '-again' : ''}-${place.id}`, place.sections);
          if (place.close) await place.close(session);
          // The release notes were looked at once; the views are looked at without them.
          const dismiss = await session.execute("return document.querySelector('.release-banner .banner-close')");
          if (dismiss) await click(session, dismiss);
        }
      }
      assert.deepEqual(found.slice(start), []);
    });

    it(`lays the setup out at ${widths.join(', ')} px in the ${theme} theme`, async () => {
      await callFromPage(session, 'set_setting', { key: 'onboarded', value: 'again' });
      await reloadPage(session);
      await session.waitFor("return !!document.querySelector('.onboarding')", 'the setup', 30000);
      const start = found.length;
      try {
        for (const [round, width] of widths.entries()) {
          await sizeWindow(session, width);
          await look(`${theme}-${width}${round === 3 ? '-again' : ''}-setup`);
        }
      } finally {
        await callFromPage(session, 'set_setting', { key: 'onboarded', value: '1' });
        await sizeWindow(session, 1280);
      }
      assert.deepEqual(found.slice(start), []);
    });
  }
});
