// The first-run setup in the real program: a cold start goes through the five steps to "Create my plan",
// the last two from the keyboard (the focus goes on to "Create my plan" as Next goes), which is one step on
// the top bar's Undo; run again, the plan it creates survives a restart, and the
// next session opens without the setup. Each step is photographed in both themes when the run asks for it.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, removeDataHome, startOn } from './data.mjs';
import { holdKeyOnDisplay, shownWindows } from './desktop.mjs';
import { click, eventually, findByLabel, findByText, press, reloadPage, screenshotForReview, screenshotOnFailure, settled, typeInto } from './page.mjs';

const headingIs = (text) => `return document.querySelector('.topbar h1')?.textContent === ${JSON.stringify(text)}`;
const activeStep = (name) =>
  `return document.querySelector('.onboarding-steps .active')?.textContent === ${JSON.stringify(name)}`;

/** The Sunday of the 20th week counted from this one, as the date field takes it and as an ISO date. */
function raceDay() {
  const now = new Date();
  const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7) + 19 * 7 + 6);
  const pad = (n) => String(n).padStart(2, '0');
  return {
    typed: `${pad(day.getDate())}/${pad(day.getMonth() + 1)}/${day.getFullYear()}`,
    iso: `${day.getFullYear()}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`,
  };
}

async function storedPlan(session) {
  const answer = await callFromPage(session, 'get_plan');
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body);
}

const proposal =
  'A 20-week marathon plan for City Marathon, building from your current km/week to a peak of about 50 km/week ' +
  '(typical peak for your goal time, a rule of thumb), with a taper and a recovery block after the race. ' +
  'You can change everything in Macro plan.';

describe('the first-run setup', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  async function photograph(name) {
    for (const theme of ['dark', 'light']) {
      await session.execute("document.documentElement.setAttribute('data-theme', arguments[0])", theme);
      await screenshotForReview(session, `setup-${name}-${theme}`);
    }
    await session.execute("document.documentElement.setAttribute('data-theme', 'dark')");
  }

  async function next(step) {
    await click(session, await findByText(session, 'Next'));
    await session.waitFor(activeStep(step), `the step "${step}"`);
  }

  it('goes from a cold start through the five steps to "Create my plan", one step on Undo', async () => {
    const race = raceDay();
    await session.waitFor(headingIs('Setup'), 'the first-run setup', 15000);
    await findByText(session, 'Welcome to Paceloom');
    for (const watch of ['Garmin', 'Another watch', 'None yet']) {
      await click(session, await findByText(session, watch));
      await photograph(`1-watch-${watch.replace(' ', '-').toLowerCase()}`);
    }

    // Enter held down on Next moves one step: the key's repeats press no later step's Next.
    await session.execute('arguments[0].focus()', await findByText(session, 'Next'));
    await holdKeyOnDisplay((await shownWindows('Paceloom'))[0], 'Return', 1000);
    await session.waitFor(activeStep('Your goal'), 'the step "Your goal"');
    await settled(session, 'the goal step');
    assert.ok(await session.execute(activeStep('Your goal')), 'one step on');
    await typeInto(session, await findByLabel(session, 'Your goal race (optional)'), 'City Marathon');
    await typeInto(session, await findByLabel(session, 'Race day'), race.typed);
    await typeInto(session, await findByLabel(session, 'Target time (optional)'), '3:45:00');
    await photograph('2-goal');

    await next('Your fitness');
    await typeInto(session, await findByLabel(session, 'Time'), '22:30');
    await findByText(session, 'VDOT 43.4 · about 3:34:43 for a marathon on speed alone.');
    await photograph('3-fitness');

    await next('Heart rate & routine');
    await typeInto(session, await findByLabel(session, 'Max heart rate (optional)'), '188');
    await photograph('4-routine');

    await session.execute('arguments[0].focus()', await findByText(session, 'Next'));
    await press(session, 'Enter');
    await session.waitFor(activeStep('Your plan'), 'the step "Your plan"');
    await findByText(session, proposal);
    await eventually(async () => assert.equal(await session.execute('return document.activeElement.textContent'), 'Create my plan'));
    await photograph('5-plan');

    await press(session, 'Enter');
    await session.waitFor(headingIs('Where I stand'), 'Where I stand after the setup', 15000);
    // Two steps: the race with its goal, stored together, and the plan.
    const undo = await findByText(session, 'Undo (2)');
    assert.equal(await session.execute('return arguments[0].title', undo), 'Undo: Plan for City Marathon (Ctrl+Z)');

    const plan = await storedPlan(session);
    assert.deepEqual(plan.races.map((r) => [r.name, r.date, r.distanceM, r.priority]), [['City Marathon', race.iso, 42195, 'A']]);
    const names = plan.blocks.map((block) => block.name);
    assert.equal(names[0], 'Marathon · Base');
    assert.deepEqual(names.slice(-2), ['Marathon · Taper', 'Recovery']);

    // The page shows the undo at once; the core has it once every block's deletion has answered.
    await click(session, undo);
    await findByText(session, 'Undo (1)');
    await eventually(async () => assert.deepEqual((await storedPlan(session)).blocks, []));
    assert.equal((await storedPlan(session)).races.length, 1);
    const settings = JSON.parse((await callFromPage(session, 'get_settings')).body);
    assert.deepEqual([settings.onboarded, settings.ref_time_s, settings.hr_max], ['1', '1350', '188']);
  });

  it('runs again from the stored race, and the plan outlives a restart without the setup', async () => {
    await callFromPage(session, 'set_setting', { key: 'onboarded', value: 'again' });
    await reloadPage(session);
    await session.waitFor(headingIs('Setup'), 'the setup asked for again', 15000);
    for (const step of ['Your goal', 'Your fitness', 'Heart rate & routine', 'Your plan']) await next(step);
    await findByText(session, proposal);
    await click(session, await findByText(session, 'Create my plan'));
    await session.waitFor(headingIs('Where I stand'), 'Where I stand after the setup', 15000);
    const created = (await storedPlan(session)).blocks;
    assert.ok(created.length >= 3, `blocks: ${created.length}`);
    await session.quit();

    session = await startOn(dataHome);
    await findByText(session, 'No activities yet', { timeoutMs: 15000 });
    assert.equal(await session.execute("return document.querySelector('.topbar h1').textContent"), 'Where I stand');
    assert.deepEqual((await storedPlan(session)).blocks, created);
    assert.equal(await session.execute("return document.querySelector('.onboarding')"), null);
  });
});
