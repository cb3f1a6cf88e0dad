// Races and goals in the Macro plan view of the real program: a race and a goal added through their forms
// are stored as typed, a goal target that is no time is answered at its form before any label is typed,
// deleting the race asks about its goal and takes both, and one Ctrl+Z brings both back, each goal in its
// old place; a race name of 120 characters wraps and leaves the date, the sport, the priority, Edit and
// Delete whole and in reach, and the race form closes on Escape; a result typed for a race still ahead is
// refused at its field and by the store. Screenshots of the two cards with a form open, in both themes, are
// kept when the run asks for them.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, databasePath, removeDataHome, selectRows, startOn } from './data.mjs';
import { buttonEnabled, choose, clearText, click, eventually, findByLabel, findByText, pointerPress, press, reloadPage, resizeWindow, screenshotForReview, screenshotOnFailure, typeInto } from './page.mjs';
import { typeKeyByKey, typeKeys } from './typing.mjs';

const nextYear = new Date().getUTCFullYear() + 1;
const lastYear = nextYear - 2;

const storedPlan = async (session) => {
  const answer = await callFromPage(session, 'get_plan');
  assert.equal(answer.status, 200, answer.body);
  return JSON.parse(answer.body);
};

// The page shows a change before its commands have finished: the store is asked until it agrees.
const storedNames = (session, expected) =>
  eventually(async () => {
    const plan = await storedPlan(session);
    assert.deepEqual([plan.races.map((race) => race.name), plan.goals.map((goal) => goal.label)], expected);
  }, 10000);


async function showMacroPlan(session) {
  const nav = "[...document.querySelectorAll('.sidebar .nav')].find((b) => b.textContent === 'Macro plan')";
  await session.waitFor(`return !!${nav} && !!document.querySelector('.topbar')`, 'the sidebar', 20000);
  await click(session, await session.execute(`return ${nav}`));
  await session.waitFor("return !!document.querySelector('.races-card') && !!document.querySelector('.goals-card')", 'the race and goal cards', 20000);
}

describe('races and goals in the Macro plan view', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
    session = await startOn(dataHome);
    for (const [key, value] of [['onboarded', '1'], ['plan_seeded', '1']]) {
      const answer = await callFromPage(session, 'set_setting', { key, value });
      assert.equal(answer.status, 200, answer.body);
    }
    await reloadPage(session);
    await showMacroPlan(session);
  });

  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });

  afterEach(screenshotOnFailure(() => session));

  it('adds a race and a goal through the forms and stores them as typed', async () => {
    await click(session, await findByText(session, 'Add race'));
    await findByText(session, 'New race');
    await typeInto(session, await findByLabel(session, 'Name'), 'Harbour Half');
    await typeInto(session, await findByLabel(session, 'Race date'), `04/10/${nextYear}`);
    await choose(session, '.race-form', 'Distance', 'Half marathon');
    await choose(session, '.race-form', 'Priority', 'B: important');
    await click(session, await findByText(session, 'Save race'));
    await session.waitFor("return !document.querySelector('.race-form')", 'the race form closed after saving');
    await findByText(session, `4 Oct ${nextYear}`);
    await findByText(session, 'Run · Half marathon');
    await storedNames(session, [['Harbour Half'], []]);

    const { races } = await storedPlan(session);
    assert.equal(races.length, 1);
    assert.match(races[0].id, /^r-[0-9a-z]+$/);
    assert.deepEqual({ ...races[0], id: 'r' }, {
      id: 'r', name: 'Harbour Half', date: `${nextYear}-10-04`, lane: 'run', distanceM: 21097.5, priority: 'B',
    });

    await click(session, await findByText(session, 'Add goal'));
    await findByText(session, 'New goal');
    await typeInto(session, await findByLabel(session, 'Label'), 'Sub-1:35 at the harbour');
    await typeInto(session, await findByLabel(session, 'Target time'), '1:35:00');
    const note = await session.waitFor(
      "return document.querySelector('.goal-vdot-note')?.textContent ?? null",
      'the VDOT note of the target',
    );
    assert.match(note, /^VDOT 4\d\.\d · about \d:\d\d:\d\d for a marathon on speed alone$/);
    await click(session, await findByText(session, 'Save goal'));
    await findByText(session, 'Race target · 1:35:00 at Harbour Half');
    await storedNames(session, [['Harbour Half'], ['Sub-1:35 at the harbour']]);

    const { goals } = await storedPlan(session);
    assert.equal(goals.length, 1);
    assert.deepEqual({ ...goals[0], id: 'g' }, { kind: 'race', id: 'g', label: 'Sub-1:35 at the harbour', raceId: races[0].id, targetTimeS: 5700 });
  });

  it('answers a goal target that is no time before any label is typed, and stores nothing', async () => {
    await click(session, await findByText(session, 'Add goal'));
    await findByText(session, 'New goal');
    await typeKeyByKey(session, await findByLabel(session, 'Target time'), 'abc');
    await findByText(session, 'Target time must look like 3:00:00 or 19:08.');
    await findByText(session, 'Label is required.');
    assert.equal(await buttonEnabled(session, 'Save goal'), false);
    await click(session, await findByText(session, 'Cancel'));
    await session.waitFor("return !document.querySelector('.goal-form')", 'the goal form closed');
    await storedNames(session, [['Harbour Half'], ['Sub-1:35 at the harbour']]);
  });

  it('deletes the race with its goal after asking, and one Ctrl+Z brings both back', async () => {
    const row = "document.querySelector('.races-table tr')";
    await click(session, await session.execute(`return [...${row}.querySelectorAll('button')].find((b) => b.textContent === 'Delete')`));
    await findByText(session, 'Delete with its 1 goal(s)?');
    await click(session, await findByText(session, 'Yes'));
    await findByText(session, 'No races yet.');
    await findByText(session, 'No goals yet.');
    await storedNames(session, [[], []]);

    await session.execute('document.activeElement?.blur()');
    await press(session, 'Control+z');
    await findByText(session, 'Race target · 1:35:00 at Harbour Half');
    await findByText(session, 'Run · Half marathon');
    await storedNames(session, [['Harbour Half'], ['Sub-1:35 at the harbour']]);
  });

  it('refuses a result for a race still ahead at its field and in the store, and keeps it once the day has come', async () => {
    const ahead = 'Lakeside 10K is still ahead: its result can be entered from its race day on.';
    const storedLakeside = () => selectRows(databasePath(dataHome), "SELECT date, result_time_s FROM race WHERE name = 'Lakeside 10K'");
    await pointerPress(session, 'Add race');
    await findByText(session, 'New race');
    await typeKeyByKey(session, await findByLabel(session, 'Name'), 'Lakeside 10K');
    await typeKeyByKey(session, await findByLabel(session, 'Race date'), `12/09/${nextYear}`);
    await choose(session, '.race-form', 'Distance', '10K');
    await typeKeyByKey(session, await findByLabel(session, 'Result (h:mm:ss)'), '41:30');
    await findByText(session, ahead);
    assert.equal(await buttonEnabled(session, 'Save race'), false);
    await pointerPress(session, 'Save race');
    assert.ok(await session.execute("return !!document.querySelector('.race-form')"), 'the form stays open');
    assert.deepEqual(await storedLakeside(), []);

    // The race was last year after all: the result typed is kept and stored with it.
    await clearText(session, await findByLabel(session, 'Race date'));
    await typeKeys(session, `12/09/${lastYear}`);
    await session.waitFor(`return !document.body.textContent.includes(${JSON.stringify(ahead)})`, 'the refusal gone');
    await pointerPress(session, 'Save race');
    await session.waitFor("return !document.querySelector('.race-form')", 'the race form closed after saving');
    await eventually(async () => assert.deepEqual(await storedLakeside(), [{ date: `${lastYear}-09-12`, result_time_s: 2490 }]));

    // The store answers a result for a race ahead the same way, whatever sends it.
    const race = { id: 'r-ahead', name: 'Autumn Mile', date: `${nextYear}-10-01`, lane: 'run', distanceM: 1609, priority: 'C', resultTimeS: 330 };
    const answer = await callFromPage(session, 'upsert_race', { race });
    assert.notEqual(answer.status, 200);
    assert.match(answer.body, /Autumn Mile is still ahead: its result can be entered from its race day on\./);
    assert.deepEqual(await selectRows(databasePath(dataHome), "SELECT id FROM race WHERE id = 'r-ahead'"), []);
  });

  it('looks right in both themes', async () => {
    // More rows for the look: a goal race with its result, and an unconfirmed ride.
    const more = [
      { id: 'r-spring', name: 'Spring City Marathon', date: `${lastYear}-04-11`, lane: 'run', distanceM: 42195, priority: 'A', resultTimeS: 11292 },
      { id: 'r-tour', name: 'Alpine Tour', date: `${nextYear}-07-04`, lane: 'ride', distanceM: 120000, priority: 'C', tentative: true },
    ];
    for (const race of more) {
      const answer = await callFromPage(session, 'upsert_race', { race });
      assert.equal(answer.status, 200, answer.body);
    }
    for (const theme of ['dark', 'light']) {
      await callFromPage(session, 'set_setting', { key: 'theme', value: theme });
      await reloadPage(session);
      await showMacroPlan(session);
      const harbourRow = "[...document.querySelectorAll('.races-table tr')].find((row) => row.textContent.includes('Harbour Half'))";
      await click(session, await session.execute(`return [...${harbourRow}.querySelectorAll('button')].find((b) => b.textContent === 'Edit')`));
      await findByText(session, 'Edit “Harbour Half”');
      await click(session, await findByText(session, 'Add goal'));
      await choose(session, '.goal-form', 'Type', 'Long-term target');
      await typeInto(session, await findByLabel(session, 'Label'), 'Marathon one day');
      await choose(session, '.goal-form', 'Distance', 'Marathon');
      await typeInto(session, await findByLabel(session, 'Goal date'), `01/10/${nextYear + 1}`);
      await typeInto(session, await findByLabel(session, 'Target time'), '1:50:00');
      await findByText(session, `1:50:00 over 42.2 km would need a VDOT of 95 (most runners are between 30 and 70): check the time or the distance.`);
      await session.execute("document.querySelector('.macro-step').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `races-${theme}`);
    }
  });

  it('undoes the deletion of a race with goals: the goals come back in their old places', async () => {
    const race = (id, name, month) => ({ id, name, date: `${nextYear}-${month}-12`, lane: 'run', distanceM: 10000, priority: 'B' });
    const goal = (id, raceId) => ({ kind: 'race', id, label: `Goal ${id}`, raceId, targetTimeS: 2700 });
    const seed = [
      ['upsert_race', { race: race('r-lake', 'Lake 10K', '05') }],
      ['upsert_race', { race: race('r-park', 'Park 10K', '06') }],
      ['upsert_goal', { goal: goal('g-lake-1', 'r-lake') }],
      ['upsert_goal', { goal: goal('g-park', 'r-park') }],
      ['upsert_goal', { goal: goal('g-lake-2', 'r-lake') }],
    ];
    for (const [name, args] of seed) {
      const answer = await callFromPage(session, name, args);
      assert.equal(answer.status, 200, answer.body);
    }
    await reloadPage(session);
    await showMacroPlan(session);
    const goalIds = async () => (await storedPlan(session)).goals.map((g) => g.id).filter((id) => /^g-(lake|park)/.test(id));
    const shownGoals = () => session.execute("return [...document.querySelectorAll('.goal-list li')].map((li) => li.textContent).filter((t) => /Goal g-/.test(t)).map((t) => t.match(/Goal (g-[a-z0-9-]+)/)[1])");
    assert.deepEqual(await goalIds(), ['g-lake-1', 'g-park', 'g-lake-2']);
    const lakeRow = "[...document.querySelectorAll('.races-table tr')].find((row) => row.textContent.includes('Lake 10K'))";
    await click(session, await session.execute(`return [...${lakeRow}.querySelectorAll('button')].find((b) => b.textContent === 'Delete')`));
    await findByText(session, 'Delete with its 2 goal(s)?');
    await click(session, await findByText(session, 'Yes'));
    await eventually(async () => assert.deepEqual(await goalIds(), ['g-park']));
    await session.execute('document.activeElement?.blur()');
    await press(session, 'Control+z');
    await eventually(async () => assert.deepEqual(await goalIds(), ['g-lake-1', 'g-park', 'g-lake-2']));
    assert.deepEqual(await shownGoals(), ['g-lake-1', 'g-park', 'g-lake-2']);
    await reloadPage(session);
    await showMacroPlan(session);
    assert.deepEqual(await shownGoals(), ['g-lake-1', 'g-park', 'g-lake-2']);
  });

  it('keeps the other columns, Edit and Delete of a race named in 120 characters whole at 1280 and 880 px; Escape closes its form', async () => {
    const name = 'The Grand Riverside International City Ten Kilometre Road Race and Family Festival Along the Old Harbour Quays 2027'.padEnd(120, '!');
    assert.equal(name.length, 120);
    const answer = await callFromPage(session, 'upsert_race', { race: { id: 'r-long', name, date: `${nextYear}-08-30`, lane: 'run', distanceM: 10000, priority: 'A' } });
    assert.equal(answer.status, 200, answer.body);
    await reloadPage(session);
    await showMacroPlan(session);
    const row = `[...document.querySelectorAll('.races-table tr')].find((row) => row.textContent.includes(${JSON.stringify(name)}))`;
    // A button is in reach when it lies inside the races card and is what the pointer finds at its centre.
    const reachable = (text) =>
      session.execute(
        `const button = [...${row}.querySelectorAll('button')].find((b) => b.textContent === arguments[0]);
         button.scrollIntoView({ block: 'center' });
         const r = button.getBoundingClientRect();
         const card = document.querySelector('.races-card').getBoundingClientRect();
         const inCard = r.left >= card.left && r.right <= card.right && r.width > 0;
         return inCard && document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === button;`,
        text,
      );
    for (const width of [1280, 880]) {
      await resizeWindow(session, width);
      try {
        assert.equal(await reachable('Edit'), true, `Edit at ${width} px`);
        assert.equal(await reachable('Delete'), true, `Delete at ${width} px`);
        const priority = await session.execute(`const p = ${row}.querySelector('.prio').getBoundingClientRect(); const card = document.querySelector('.races-card').getBoundingClientRect(); return p.right <= card.right`);
        assert.equal(priority, true, `the priority at ${width} px`);
        // The long name takes the lines it needs; the date, the sport and the priority keep one line each, whole.
        const cells = await session.execute(`
          const range = document.createRange();
          // The lines of a cell's text: the distinct bottoms of its text's boxes (a badge's own box aside).
          const linesOf = (cell) => {
            const bottoms = new Set();
            const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
              range.selectNodeContents(node);
              for (const r of range.getClientRects()) if (r.width > 0) bottoms.add(Math.round(r.bottom));
            }
            return bottoms.size;
          };
          return [...${row}.cells].slice(0, 4).map((cell) => {
            const lines = linesOf(cell);
            return { text: cell.textContent, lines, whole: cell.scrollWidth <= cell.clientWidth, width: cell.getBoundingClientRect().width };
          });`);
        const [date, nameCell, sport, prio] = cells;
        for (const cell of [date, sport, prio]) assert.deepEqual({ text: cell.text, lines: cell.lines, whole: cell.whole }, { text: cell.text, lines: 1, whole: true }, `at ${width} px`);
        assert.ok(nameCell.lines > 1 && nameCell.width >= 84, `the name in ${nameCell.lines} lines, ${nameCell.width} px wide, at ${width} px`);
        await screenshotForReview(session, `races-long-name-${width}`);
        await click(session, await session.execute(`return [...${row}.querySelectorAll('button')].find((b) => b.textContent === 'Delete')`));
        await findByText(session, 'Delete?');
        await click(session, await findByText(session, 'No'));
        await click(session, await session.execute(`return [...${row}.querySelectorAll('button')].find((b) => b.textContent === 'Edit')`));
        await session.waitFor("return !!document.querySelector('.race-form')", 'the race form');
        await session.execute('document.activeElement?.blur()');
        await press(session, 'Escape');
        await session.waitFor("return !document.querySelector('.race-form')", 'the race form closed by Escape');
      } finally {
        await resizeWindow(session, 1280);
      }
    }
    assert.equal((await storedPlan(session)).races.some((race) => race.name === name), true);
  });
});
