// The view the program draws ahead (the Week view), and the views it opens, in the real program on a year of
// data: a goal edited in the Macro plan view is in the Season view when it is next shown, and so is its
// undo; the view drawn ahead at one window width opens with its charts at the width of the window it is
// shown in; every view opens at its top; and the keyboard never reaches the view drawn ahead.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, removeDataHome, startOn } from './data.mjs';
import { clearText, click, eventually, findByLabel, findByText, pointerPress, press, reloadPage, resizeWindow, screenshotForReview, screenshotOnFailure, settled, undo } from './page.mjs';
import { typeKeyByKey } from './typing.mjs';
import { seedYear, showView } from './yearData.mjs';

const storedGoal = async (session) => {
  const answer = await callFromPage(session, 'get_plan');
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body).goals.find((goal) => goal.id === 'yr-goal');
};

// The measured charts of the shown view whose drawing reaches past their own box: by more than a label at
// the edge does (the timeline's last year stands a few pixels out), as a chart drawn at a wider window's
// width does by far.
const chartsPastTheirBox = `
  return [...document.querySelectorAll('[data-measured]')].filter((chart) => {
    const box = chart.getBoundingClientRect();
    return [...chart.querySelectorAll('*')].some((part) => part.getBoundingClientRect().right > box.right + 8);
  }).map((chart) => chart.dataset.measured);`;

// How far the page is scrolled: as a whole, or, in one column, its main area by itself.
const scrolledBy = "return document.scrollingElement.scrollTop + document.querySelector('.main').scrollTop";

const seasonText = (session) => session.execute("return document.querySelector('.season')?.textContent ?? ''");

// The Week view drawn ahead: in the page, inside what React keeps out of display.
const weekAhead = "return document.querySelector('.week-view')?.closest('[style*=\"display: none\"]') !== null && !!document.querySelector('.week-view')";

/** "Where I stand", then long enough for the Week view to be drawn ahead, and nothing changes any more. */
async function leaveForLong(session) {
  await showView(session, 'Where I stand', '.standing .readiness-tiles .tile');
  await session.waitFor(weekAhead, 'the Week view drawn ahead');
  await settled(session, 'the view drawn ahead');
}

describe('the views drawn ahead', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    await seedYear(session);
    await reloadPage(session);
    await session.waitFor("return !!document.querySelector('.standing .readiness-tiles .tile')", 'the data on screen', 30000);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('opens with a goal edited in another view, and with the goal again once the edit is undone', async () => {
    await showView(session, 'Season', '.season .bt-bar');
    assert.match(await seasonText(session), /· goal Sub 3:15/);
    await leaveForLong(session);

    await showView(session, 'Macro plan', '.goals-card .goal-list');
    await pointerPress(session, 'Edit', "document.querySelector('.goals-card')");
    const label = await findByLabel(session, 'Label');
    await clearText(session, label);
    await typeKeyByKey(session, label, 'Sub 3:10');
    const target = await findByLabel(session, 'Target time');
    await clearText(session, target);
    await typeKeyByKey(session, target, '3:10:00');
    await pointerPress(session, 'Save goal');
    await eventually(async () => assert.deepEqual([(await storedGoal(session)).label, (await storedGoal(session)).targetTimeS], ['Sub 3:10', 11400]));

    await showView(session, 'Season', '.season .bt-bar');
    assert.match(await seasonText(session), /· goal Sub 3:10/);
    await screenshotForReview(session, 'views-ahead-season-edited');

    await undo(session);
    await eventually(async () => assert.equal((await storedGoal(session)).label, 'Sub 3:15'));
    await session.waitFor("return document.querySelector('.season')?.textContent.includes('· goal Sub 3:15')", 'the goal undone in Season');
    await leaveForLong(session);
    await showView(session, 'Macro plan', '.goals-card .goal-list');
    assert.match(await session.execute("return document.querySelector('.goals-card').textContent"), /Sub 3:15/);
  });

  it('opens a view at its top, wherever the view before it was left scrolled', async () => {
    try {
      for (const width of [880, 1280]) {
        await resizeWindow(session, width);
        await showView(session, 'Macro plan', '.plan-timeline .tl-block');
        await click(session, await findByText(session, '1 · Races and goals'));
        await press(session, 'End');
        await session.waitFor(`${scrolledBy} > 400`, `Macro plan scrolled down at ${width} px`);
        await showView(session, 'Season', '.season .bt-bar');
        assert.equal(await session.execute(scrolledBy), 0, `Season at ${width} px`);
      }
    } finally {
      await resizeWindow(session, 1280);
    }
  });

  it('keeps the view drawn ahead out of the keyboard’s way: Tab and Shift+Tab pass over it', async () => {
    await leaveForLong(session);
    assert.equal(await session.execute("return document.querySelectorAll('.week-view button').length > 5"), true);
    const where = `const el = document.activeElement;
      if (el.closest('.week-view')) return 'a view drawn ahead';
      return el.closest('.standing') ? 'the shown view' : 'elsewhere';`;
    for (const key of ['Tab', 'Shift+Tab']) {
      const visited = new Set();
      for (let presses = 0; presses < 80; presses += 1) {
        await press(session, key);
        visited.add(await session.execute(where));
      }
      assert.deepEqual([...visited].sort(), ['elsewhere', 'the shown view'], key);
    }
  });

  it('draws the charts of the view drawn ahead at the width of the window it is shown in', async () => {
    await leaveForLong(session);
    await resizeWindow(session, 880);
    try {
      await showView(session, 'Week', '.week-view .week-overview');
      await screenshotForReview(session, 'views-ahead-880-week');
      assert.deepEqual(await session.execute(chartsPastTheirBox), []);
    } finally {
      await resizeWindow(session, 1280);
    }
  });
});
