// What sticks at the top of "Where I stand" in the real window: at 880 px, where the sidebar is a bar across
// the top and the main area scrolls by itself, the section bar sticks right under that bar with nothing of
// the content showing between them; a failed write's banner sticks above the section bar rather than over
// it, at 880 and 1280 px, until it is dismissed; a control reached upwards with Shift+Tab shows below the
// bars, not under them, here and below the banner in Season; and a window resized across 900 px, where the
// page changes what scrolls, keeps the reader's place.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { createDataHome, databasePath, holdWriteLock, removeDataHome, startOn } from './data.mjs';
import { clearText, click, drag, press, reloadPage, resizeWindow, screenshotForReview, screenshotOnFailure, settled, typeAtPace } from './page.mjs';
import { seedYear, showView } from './yearData.mjs';


// The boxes that meet at the top: the bar of views (at 880 px), the error banner's slot and the section bar.
const topBoxes = `
  const box = (selector) => { const r = document.querySelector(selector)?.getBoundingClientRect(); return r && r.height > 0 ? { top: r.top, bottom: r.bottom } : null; };
  return { bar: box('.sidebar'), alert: box('.banner-slot[role="alert"]'), nav: box('.standing .section-nav') };`;

// Scrolls the main area (or, in two columns, the page) by `by` pixels.
const scrollBy = `
  const main = document.querySelector('.main');
  const scroller = getComputedStyle(main).overflowY === 'visible' ? document.scrollingElement : main;
  scroller.scrollTop += arguments[0];`;

// How far a section's heading lies below the top of what is in view of the main area.
const headingOffset = `
  const top = Math.max(0, document.querySelector('.main').getBoundingClientRect().top);
  return document.getElementById(arguments[0]).getBoundingClientRect().top - top;`;

// The focused control's box against the bar given (the lowest that sticks above the view) and the window's
// bottom; a control before that bar in the page (the glance card before the section bar, say) lies above it.
const focusedBox = `
  const focused = document.activeElement;
  const bar = document.querySelector(arguments[0]);
  const r = focused.getBoundingClientRect();
  const after = !bar.contains(focused) && !!(bar.compareDocumentPosition(focused) & Node.DOCUMENT_POSITION_FOLLOWING);
  const name = focused.textContent.trim() || focused.labels?.[0]?.textContent.trim() || focused.getAttribute('aria-label') || focused.tagName;
  return { name: name.slice(0, 30), placeholder: focused.getAttribute('placeholder'),
    top: r.top, bottom: r.bottom, after, inBar: bar.contains(focused), barBottom: bar.getBoundingClientRect().bottom, windowBottom: innerHeight };`;

describe('the bars that stick at the top of "Where I stand"', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    await seedYear(session, { years: 2 });
    await reloadPage(session);
    await showView(session, 'Where I stand', '.standing .profile-card');
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  // Saves a test result while the store is locked: the write fails, and its banner shows.
  async function failTestSave() {
    const distance = await session.execute("return document.querySelector('.fitness-card input[placeholder=\"7.67\"]')");
    await session.execute("document.querySelector('.fitness-card .test-entry').scrollIntoView({ block: 'center' })");
    await settled(session, 'the test entry in view');
    const release = await holdWriteLock(databasePath(dataHome));
    try {
      // A refused save keeps its typed value: a second save types into an emptied field.
      await clearText(session, distance);
      await typeAtPace(session, distance, '7.7');
      await click(session, await session.execute("return [...document.querySelectorAll('.fitness-card button')].find((b) => b.textContent === 'Save test')"));
      await session.waitFor("return !!document.querySelector('.banner-error')", 'the error banner', 20000);
    } finally {
      await release();
    }
  }

  // Moves the focus up the view with Shift+Tab from its last control, into `bar` or for `most` presses,
  // and answers the controls after that bar that did not show wholly between it and the window's bottom.
  async function tabUpUnder(bar, { most, review }) {
    await session.execute(`const controls = [...document.querySelectorAll('.main .view :is(button, input, select, summary, a[href])')]
      .filter((control) => control.getClientRects().length > 0);
    controls[controls.length - 1].focus();`);
    await settled(session, 'the last control in view');
    const hidden = [];
    let checked = 0;
    for (let presses = 0; presses < most; presses += 1) {
      await press(session, 'Shift+Tab');
      await settled(session, `the focus moved up ${presses + 1} times`);
      const box = await session.execute(focusedBox, bar);
      if (box.inBar) break;
      if (!box.after) continue;
      checked += 1;
      if (box.top < box.barBottom || box.bottom > box.windowBottom) hidden.push(`"${box.name}" at ${Math.round(box.top)}–${Math.round(box.bottom)} px`);
      if (review?.at(box, checked)) await screenshotForReview(session, review.name);
    }
    assert.ok(checked > 20, `only ${checked} controls below the bar were reached`);
    return hidden;
  }

  it('sticks the section bar right under the bar of views at 880 px', async () => {
    await resizeWindow(session, 880);
    for (const by of [800, 1500, 4000]) {
      await session.execute(scrollBy, by);
      await settled(session, `the page scrolled by ${by} px`);
      const { bar, nav } = await session.execute(topBoxes);
      assert.ok(Math.abs(nav.top - bar.bottom) < 0.5, `the section bar's top ${nav.top} against the bar's bottom ${bar.bottom}, ${by} px further down`);
    }
    await screenshotForReview(session, 'sticky-880-section-bar');
  });

  for (const width of [880, 1280]) {
    it(`keeps a failed write's banner above the section bar at ${width} px until it is dismissed`, async () => {
      await resizeWindow(session, width);
      await failTestSave();
      await session.execute(scrollBy, 600);
      await settled(session, 'the page with the banner');
      await screenshotForReview(session, `sticky-${width}-error-banner`);
      const stuck = await session.execute(topBoxes);
      const top = width === 880 ? stuck.bar.bottom : 0;
      assert.ok(Math.abs(stuck.alert.top - top) < 0.5, `the banner sticks at ${stuck.alert.top}, not at ${top}`);
      assert.ok(Math.abs(stuck.nav.top - stuck.alert.bottom) < 0.5, `the section bar at ${stuck.nav.top}, the banner down to ${stuck.alert.bottom}`);

      await click(session, await session.execute("return document.querySelector('.banner-error .banner-close')"));
      await session.waitFor("return !document.querySelector('.banner-error')", 'the banner dismissed');
      await settled(session, 'the page without the banner');
      const after = await session.execute(topBoxes);
      assert.ok(Math.abs(after.nav.top - top) < 0.5, `the section bar back at ${after.nav.top}, not at ${top}`);
    });
  }

  for (const width of [880, 1280]) {
    it(`shows each control reached upwards with Shift+Tab below the bars at ${width} px`, async () => {
      await resizeWindow(session, width);
      // Seen at a text field, whose caret WebKit brings into view rather than its box.
      const review = { at: (box) => box.placeholder === '7.67', name: `sticky-${width}-focus-up` };
      const hidden = await tabUpUnder('.standing .section-nav', { most: 150, review });
      assert.deepEqual(hidden, [], 'controls not wholly in view below the bars');
    });
  }

  it('leaves a text field the pointer presses where it is, though the section bar half covers it', async () => {
    await resizeWindow(session, 1280);
    const field = await session.execute("return document.querySelector('.standing input[placeholder=\"7.67\"]')");
    await session.execute("arguments[0].scrollIntoView({ block: 'center' })", field);
    await settled(session, 'the field in view');
    // The field's top 10 px under the section bar.
    await session.execute(`${scrollBy.replace('arguments[0]', `(arguments[0].getBoundingClientRect().top - document.querySelector('.standing .section-nav').getBoundingClientRect().bottom + 10)`)}`, field);
    await settled(session, 'the field half under the bar');
    const scrollTop = "return document.scrollingElement.scrollTop";
    const before = await session.execute(scrollTop);
    const height = await session.execute('return arguments[0].getBoundingClientRect().height', field);
    await drag(session, field, { from: { x: 0, y: Math.floor(height / 2) - 3 }, steps: 0 });
    await settled(session, 'the press');
    assert.equal(await session.execute('return document.activeElement === arguments[0]', field), true, 'the field pressed has the focus');
    assert.equal(await session.execute(scrollTop), before, 'nothing moved under the pointer');
  });

  it('shows each control reached upwards with Shift+Tab below a failed write\'s banner in Season at 880 px', async () => {
    await resizeWindow(session, 880);
    await failTestSave();
    await showView(session, 'Season', '.season .ledger-card');
    try {
      const review = { at: (box, checked) => checked === 30, name: 'sticky-880-season-banner' };
      const hidden = await tabUpUnder('.banner-slot[role="alert"]', { most: 60, review });
      assert.deepEqual(hidden, [], 'controls not wholly in view below the banner');
    } finally {
      const close = await session.execute("return document.querySelector('.banner-error .banner-close')");
      if (close) await click(session, close);
      await showView(session, 'Where I stand', '.standing .profile-card');
    }
  });

  it('keeps the reader\'s place when the window is resized across 900 px and back', async () => {
    await resizeWindow(session, 1280);
    await session.execute("document.getElementById('sec-profile').scrollIntoView({ block: 'start' })");
    await session.execute(scrollBy, -40);
    await settled(session, 'the profile section near the top');
    const before = await session.execute(headingOffset, 'sec-profile');
    for (const width of [880, 1280]) {
      await resizeWindow(session, width);
      const offset = await session.execute(headingOffset, 'sec-profile');
      await screenshotForReview(session, `sticky-${width}-place-kept`);
      assert.ok(Math.abs(offset - before) <= 24, `the profile heading ${Math.round(offset)} px below the top at ${width} px, ${Math.round(before)} px before`);
    }
  });
});
