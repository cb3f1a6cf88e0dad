// The views walked by keyboard alone in the real window: an editor or form that opens takes the focus, and so
// does a week's detail that a card opens, in view at 880 and 1280 px once the page has scrolled to it (a
// pointer's press leaves the focus on the card); Escape closes the top-most one only and gives the focus back
// to what opened it, a phase edge keeps the focus from one arrow press to the next, Start over's confirmation
// keeps it as it opens and closes (Escape is its Cancel); and, by pointer, a day picked in a calendar inside a
// form's label leaves the focus on the calendar button, and a test deleted and brought back by Ctrl+Z is no
// longer half-deleted. A control Tab reaches off screen comes into view clear of the floating support button.
// A method panel left by Tab or Shift+Tab closes with the focus where the key sent it.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { createDataHome, removeDataHome, startOn } from './data.mjs';
import { click, eventually, press, reloadPage, resizeWindow, screenshotOnFailure, settled, tabTo, undo } from './page.mjs';
import { seedYear, showView } from './yearData.mjs';

// What has the focus, as a person would name it: the element's class, text or label, and where it sits.
const focusedScript = `
  const el = document.activeElement;
  if (!el || el === document.body) return { where: 'body' };
  return {
    tag: el.tagName.toLowerCase(),
    className: typeof el.className === 'string' ? el.className : '',
    text: el.textContent.replace(/\\s+/g, ' ').trim().slice(0, 40),
    label: el.getAttribute('aria-label') ?? '',
    inside: ['.session-editor', '.race-form', '.goal-form', '.block-editor', '.add-presets', '.share-panel', '.calendar-popup']
      .filter((selector) => el.closest(selector)),
  };`;

describe('keyboard alone', () => {
  let dataHome;
  let session;
  const focused = () => session.execute(focusedScript);

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    await seedYear(session);
    await reloadPage(session);
    await session.waitFor("return !!document.querySelector('.sidebar .nav')", 'the sidebar', 30000);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('opens a session with Space, its step editor with Enter, and Escape gives the focus back to "Edit", then to the card', async () => {
    await showView(session, 'Week', '.week-view .session-card');
    await tabTo(session, '.session-card:not(.commute)');
    await press(session, 'Space');
    await session.waitFor("return !!document.querySelector('.detail-slot .edit-session')", 'the session detail');
    await tabTo(session, '.edit-session');
    await press(session, 'Enter');
    await session.waitFor("return !!document.querySelector('.session-editor')", 'the step editor');
    const inEditor = await focused();
    assert.deepEqual(inEditor.inside, ['.session-editor'], JSON.stringify(inEditor));
    assert.equal(inEditor.tag, 'input');

    await press(session, 'Escape');
    await session.waitFor("return !document.querySelector('.session-editor')", 'the editor to close');
    assert.match((await focused()).className, /edit-session/);
    // The detail stays; the next Escape is the view's and closes it, and the focus goes back to the card.
    assert.equal(await session.execute("return !!document.querySelector('.detail-slot .edit-session')"), true);
    await press(session, 'Escape');
    await session.waitFor("return !document.querySelector('.detail-slot .edit-session')", 'the detail to close');
    assert.match((await focused()).className, /session-card/);
  });

  it('a card opened by Enter hands the focus to its detail, in view once the page has scrolled to it, at 880 and 1280 px', async () => {
    // Where the focus is, and whether it lies whole within what every box that scrolls it shows.
    const focusInView = () =>
      session.execute(`const el = document.activeElement;
        const box = el.getBoundingClientRect();
        let top = 0;
        let bottom = innerHeight;
        for (let scroller = el.parentElement; scroller; scroller = scroller.parentElement) {
          if (!/auto|scroll/.test(getComputedStyle(scroller).overflowY)) continue;
          const shown = scroller.getBoundingClientRect();
          top = Math.max(top, shown.top);
          bottom = Math.min(bottom, shown.bottom);
        }
        return { className: el.className, inView: box.top >= top && box.bottom <= bottom };`);
    const [width, height] = await session.execute('return [innerWidth, innerHeight]');
    // Last week's: every day of it is past, so it has done runs as well as planned sessions.
    await tabTo(session, '.session-card:not(.commute)');
    const shownWeek = () => session.execute("return document.querySelector('.week-view .week-day').getAttribute('aria-label')");
    const thisWeek = await shownWeek();
    await press(session, 'ArrowLeft');
    await eventually(async () => assert.notEqual(await shownWeek(), thisWeek));
    try {
      for (const size of [880, 1280]) {
        await resizeWindow(session, size);
        for (const card of ['.session-card:not(.commute)', '.done-activity']) {
          await tabTo(session, card);
          await press(session, 'Enter');
          await session.waitFor("return !!document.querySelector('.detail-slot .detail-title')", 'the detail');
          await settled(session, 'the scroll to the detail');
          const now = await focusInView();
          assert.deepEqual(now, { className: 'detail-title', inView: true }, `${card} at ${size} px`);
          await press(session, 'Escape');
          await session.waitFor("return !document.querySelector('.detail-slot .detail-title')", 'the detail to close');
          assert.equal(await session.execute('return document.activeElement.matches(arguments[0])', card), true, `back on ${card} at ${size} px`);
        }
      }
      // A pointer opens the detail with the focus left on the card it pressed, not moved about under it.
      for (const card of ['.session-card:not(.commute)', '.done-activity']) {
        await click(session, await session.execute('return document.querySelector(arguments[0])', card));
        await session.waitFor("return !!document.querySelector('.detail-slot .detail-title')", 'the detail');
        assert.equal(await session.execute('return document.activeElement.matches(arguments[0])', card), true, `${card} pressed`);
        await press(session, 'Escape');
        await session.waitFor("return !document.querySelector('.detail-slot .detail-title')", 'the detail to close');
        // Opened again by Enter from the card the pointer focused: the heading shows the keyboard's ring.
        await press(session, 'Enter');
        await session.waitFor("return document.activeElement?.matches('.detail-slot .detail-title')", 'the heading focused');
        assert.equal(await session.execute("return document.activeElement.matches(':focus-visible')"), true, `the heading's ring after ${card}`);
        await press(session, 'Escape');
        await session.waitFor("return !document.querySelector('.detail-slot .detail-title')", 'the detail to close');
      }
      await press(session, 't');
      await eventually(async () => assert.equal(await shownWeek(), thisWeek));
    } finally {
      await resizeWindow(session, width, height);
    }
  });

  it('a day\'s "+ Add" menu takes the focus and Escape gives it back to "+ Add"', async () => {
    await tabTo(session, '.add-menu > button');
    await press(session, 'Enter');
    await session.waitFor("return !!document.querySelector('.add-presets')", 'the add menu');
    assert.deepEqual((await focused()).inside, ['.add-presets']);
    await press(session, 'Escape');
    await session.waitFor("return !document.querySelector('.add-presets')", 'the add menu to close');
    assert.equal((await focused()).text, '+ Add');
  });

  it('a phase edge keeps the focus from one arrow press to the next', async () => {
    await showView(session, 'Season', '.season .bt-edge');
    await tabTo(session, '.bt-edge');
    const span = () => session.execute("return document.querySelector('.bt-edge').parentElement.style.gridColumn");
    const weeks = async () => Number(/span (\d+)/.exec(await span())[1]);
    const start = await weeks();
    // Each press once the week before it is written, as the edge's label asks for one press a week.
    for (const [key, moved] of [
      ['ArrowRight', 1],
      ['ArrowRight', 2],
      ['ArrowLeft', 1],
      ['ArrowLeft', 0],
    ]) {
      await press(session, key);
      await eventually(async () => assert.equal(await weeks(), start + moved));
      await eventually(async () => assert.match((await focused()).className, /bt-edge/), 3000);
    }
  });

  it('the goal form, the race form and the block editor take the focus and Escape gives it back', async () => {
    await showView(session, 'Macro plan', '.macro-view .tl-block');
    for (const [opener, form] of [
      ['Add goal', '.goal-form'],
      ['Add race', '.race-form'],
    ]) {
      await tabTo(session, '.macro-view button', { text: opener });
      await press(session, 'Enter');
      await session.waitFor(`return !!document.querySelector('${form}')`, form);
      assert.deepEqual((await focused()).inside, [form]);
      await press(session, 'Escape');
      await session.waitFor(`return !document.querySelector('${form}')`, `${form} to close`);
      assert.equal((await focused()).text, opener);
    }

    await tabTo(session, '.tl-block');
    const block = (await focused()).label;
    await press(session, 'Enter');
    await session.waitFor("return !!document.querySelector('.block-editor')", 'the block editor', 30000);
    assert.deepEqual((await focused()).inside, ['.block-editor']);
    await press(session, 'Escape');
    await session.waitFor("return !document.querySelector('.block-editor')", 'the block editor to close');
    assert.equal((await focused()).label, block);
  });

  it('Escape closes a calendar before its form, and a picked day leaves the focus on the calendar button', async () => {
    await tabTo(session, '.macro-view button', { text: 'Add race' });
    await press(session, 'Enter');
    await session.waitFor("return !!document.querySelector('.race-form')", 'the race form');
    await tabTo(session, '.race-form .date-btn');
    await press(session, 'Enter');
    await session.waitFor("return !!document.querySelector('.race-form .calendar-day')", 'the calendar');
    await press(session, 'Escape');
    await session.waitFor("return !document.querySelector('.race-form .calendar-day')", 'the calendar to close');
    assert.equal(await session.execute("return !!document.querySelector('.race-form')"), true, 'the form stays open');
    assert.match((await focused()).className, /date-btn/);

    // By keyboard, then by pointer: the day's button leaves the page as it is picked.
    await press(session, 'Enter');
    await tabTo(session, '.race-form .calendar-day:not(.outside)');
    await press(session, 'Enter');
    await session.waitFor("return !document.querySelector('.race-form .calendar-day')", 'the calendar to close');
    assert.match((await focused()).className, /date-btn/);
    await click(session, await session.execute("return document.querySelector('.race-form .date-btn')"));
    await click(session, await session.execute("return document.querySelectorAll('.race-form .calendar-day:not(.outside)')[14]"));
    await session.waitFor("return !document.querySelector('.race-form .calendar-day')", 'the calendar to close');
    assert.match((await focused()).className, /date-btn/);
    await press(session, 'Escape');
    await session.waitFor("return !document.querySelector('.race-form')", 'the race form to close');
  });

  it('a control Tab moves to from off screen is scrolled into view clear of the floating support button', async () => {
    await showView(session, 'Methods', '.method-row');
    await tabTo(session, '.methods-filters input');
    // The catalogue's cards and the bibliography's links fill the window's width, so many come in at the
    // corner the button sits in.
    const hidden = [];
    for (let presses = 0; presses < 120; presses += 1) {
      await press(session, 'Tab');
      const under = await session.execute(`const button = document.querySelector('.support-fab').getBoundingClientRect();
        const el = document.activeElement;
        const r = el.getBoundingClientRect();
        const overlaps = r.left < button.right && r.right > button.left && r.top < button.bottom && r.bottom > button.top;
        return overlaps ? el.textContent.replace(/\\s+/g, ' ').trim().slice(0, 40) : null;`);
      if (under !== null) hidden.push(under);
    }
    assert.deepEqual(hidden, []);
  });

  it('a test deleted and brought back by Ctrl+Z asks nothing until Delete is pressed again', async () => {
    await showView(session, 'Where I stand', '.standing');
    const rowButtons = () =>
      session.execute(`return [...document.querySelectorAll('.standing table.data tr')]
        .filter((row) => [...row.querySelectorAll('button')].some((b) => b.textContent === 'Keep' || b.textContent === 'Delete'))
        .map((row) => [...row.querySelectorAll('button')].map((b) => b.textContent))`);
    // The tests' table is in a card drawn a frame or two after the view's first screen.
    await eventually(async () => assert.equal((await rowButtons()).length, 2));
    // Centred, clear of the floating Support button.
    const deleteButton = () =>
      session.execute(`const button = [...document.querySelectorAll('.standing table.data button')].find((b) => b.textContent === 'Delete');
        button.scrollIntoView({ block: 'center' });
        return button;`);
    await click(session, await deleteButton());
    await click(session, await deleteButton());
    await eventually(async () => assert.equal((await rowButtons()).length, 1));
    await undo(session);
    await eventually(async () => assert.deepEqual(await rowButtons(), [['Delete'], ['Delete']]));
  });

  it('a method panel left by Tab or Shift+Tab closes with the focus where the key sent it, not back on its link', async () => {
    await showView(session, 'Where I stand', '.standing .profile-card');
    for (const key of ['Shift+Tab', 'Tab']) {
      await session.execute("document.activeElement?.blur(); document.querySelector('.standing .method-link').setAttribute('data-opener', '')");
      await tabTo(session, '[data-opener]', { most: 200 });
      await press(session, 'Enter');
      await session.waitFor("return !!document.querySelector('.method-panel')", 'the method panel');
      // Shift+Tab leaves the panel at once; Tab goes through its controls and past the last.
      const presses = key === 'Tab' ? 40 : 1;
      for (let n = 0; n < presses && (await session.execute("return !!document.querySelector('.method-panel')")); n += 1) await press(session, key);
      await session.waitFor("return !document.querySelector('.method-panel')", `the panel closed by ${key}`);
      await settled(session, `the focus after ${key}`);
      const now = await session.execute('const el = document.activeElement; return { body: el === document.body, opener: el.hasAttribute("data-opener") };');
      assert.deepEqual(now, { body: false, opener: false }, `the focus after ${key} out of the panel`);
      await session.execute("document.querySelector('[data-opener]')?.removeAttribute('data-opener')");
    }
  });

  it('"Start over…" and its Cancel, each gone with its press, leave the focus on the other, never on the page', async () => {
    await showView(session, 'Settings', '.settings-grid');
    await tabTo(session, '.settings-grid button', { text: 'Start over…' });
    for (const close of ['Enter', 'Escape']) {
      await press(session, 'Enter');
      await session.waitFor("return !!document.querySelector('.start-over')", 'the confirmation');
      assert.equal((await focused()).text, 'Cancel');
      await press(session, close);
      await session.waitFor("return !document.querySelector('.start-over')", `the confirmation to close on ${close}`);
      assert.equal((await focused()).text, 'Start over…');
    }
  });
});
