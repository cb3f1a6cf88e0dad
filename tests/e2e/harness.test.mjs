// The real-window helpers themselves: what they do reaches real page elements as a person's input would,
// and seeded data reaches the program and survives its restart.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import {
  activityRow,
  createDataHome,
  importActivities,
  removeDataHome,
  seedHealthDays,
  startOn,
} from './data.mjs';
import {
  click,
  doubleClick,
  drag,
  findByLabel,
  findByText,
  hasText,
  press,
  reloadPage,
  screenshotOnFailure,
  settled,
  typeInto,
} from './page.mjs';
import { Session } from './webdriver.mjs';

// A probe injected into the page: a button, a labelled field, a 20 px drag handle that captures the
// pointer, and a double-click target, each recording what it receives in window.__events.
const installProbe = `
  document.getElementById('probe')?.remove();
  window.__events = [];
  const log = (entry) => window.__events.push(entry);
  const probe = document.createElement('div');
  probe.id = 'probe';
  probe.style.cssText = 'position: fixed; left: 40px; top: 40px; z-index: 10; display: flex; gap: 24px;';
  probe.innerHTML = \`
    <button type="button">Probe button</button>
    <label>Probe field <input type="text"></label>
    <div aria-label="Probe handle" style="width: 20px; height: 20px; background: gray; touch-action: none"></div>
    <span>Probe twice</span>\`;
  document.body.append(probe);
  probe.querySelector('button').addEventListener('click', () => log('click'));
  probe.querySelector('input').addEventListener('keydown', (e) =>
    log('keydown ' + e.key + (e.ctrlKey ? ' with Control' : '')));
  const handle = probe.querySelector('[aria-label="Probe handle"]');
  handle.addEventListener('pointerdown', (e) => {
    handle.setPointerCapture(e.pointerId);
    log('down ' + Math.round(e.clientX));
  });
  handle.addEventListener('pointermove', (e) => {
    if (handle.hasPointerCapture(e.pointerId)) log('captured move ' + Math.round(e.clientX));
  });
  handle.addEventListener('pointerup', (e) => log('up ' + Math.round(e.clientX)));
  const twice = [...probe.querySelectorAll('span')].find((s) => s.textContent === 'Probe twice');
  twice.addEventListener('click', (e) => log('click ' + e.detail));
  twice.addEventListener('dblclick', () => log('dblclick'));`;

describe('the page helpers', () => {
  let session;
  const events = () => session.execute('return window.__events');

  before(async () => {
    session = await Session.start();
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
  });
  after(async () => session?.quit());
  afterEach(screenshotOnFailure(() => session));

  it('find elements by text and by label, and click them', async () => {
    await session.execute(installProbe);
    await click(session, await findByText(session, 'Probe button'));
    assert.deepEqual(await events(), ['click']);
    assert.equal(await hasText(session, 'Probe twice'), true);
    assert.equal(await hasText(session, 'Probe'), false);
    await assert.rejects(findByLabel(session, 'No such label', { timeoutMs: 300 }), /no element labelled/);
  });

  it('type into a field and press key chords in it', async () => {
    await session.execute(installProbe);
    const field = await findByLabel(session, 'Probe field');
    await typeInto(session, field, 'Tempo');
    assert.equal(await session.execute("return document.querySelector('#probe input').value"), 'Tempo');
    await session.execute('window.__events = []');
    await press(session, 'Control+z', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown');
    assert.deepEqual(await events(), [
      'keydown Control with Control',
      'keydown z with Control',
      'keydown ArrowLeft',
      'keydown ArrowRight',
      'keydown ArrowUp',
      'keydown ArrowDown',
    ]);
  });

  it('drag 40 px with the pointer captured beyond the element', async () => {
    await session.execute(installProbe);
    await drag(session, await findByLabel(session, 'Probe handle'), { dx: 40, steps: 4 });
    const seen = await events();
    const start = Number(seen[0].split(' ')[1]);
    assert.deepEqual(seen, [
      `down ${start}`,
      `captured move ${start + 10}`,
      `captured move ${start + 20}`,
      `captured move ${start + 30}`,
      `captured move ${start + 40}`,
      `up ${start + 40}`,
    ]);
  });

  it('double-click', async () => {
    await session.execute(installProbe);
    await doubleClick(session, await findByText(session, 'Probe twice'));
    assert.deepEqual(await events(), ['click 1', 'click 2', 'dblclick']);
  });

  it('wait for the page to come to rest, and name what still changes after the time given', async () => {
    await session.execute(installProbe);
    // A text changed in each of ten frames, then left; and one changed in every frame until the probe goes.
    const changeEachFrame = `
      const [frames] = arguments;
      const twice = [...document.querySelectorAll('#probe span')].find((s) => s.textContent.startsWith('Probe twice'));
      let changed = 0;
      const change = () => {
        changed += 1;
        twice.textContent = 'Probe twice ' + changed;
        if (changed < frames && twice.isConnected) requestAnimationFrame(change);
      };
      requestAnimationFrame(change);`;
    await session.execute(changeEachFrame, 10);
    await settled(session);
    assert.equal(await hasText(session, 'Probe twice 10'), true);
    await session.execute(changeEachFrame, 1e9);
    await assert.rejects(settled(session, 'the probe', 500), /the probe still changed after 500 ms/);
  });
});

describe('seeded data in a data directory shared by two sessions', () => {
  let dataHome;
  let session;

  before(async () => {
    dataHome = await createDataHome();
  });
  after(async () => {
    await session?.quit();
    await removeDataHome(dataHome);
  });
  afterEach(screenshotOnFailure(() => session));

  const answer = async (command, args) => {
    const { status, body } = await callFromPage(session, command, args);
    assert.equal(status, 200, body);
    return JSON.parse(body);
  };

  it('health days written before the start reach the program', async () => {
    await seedHealthDays(dataHome, [
      { date: '2025-03-01', resting_hr: 48, hrv_status: "it's balanced" },
      { date: '2025-03-02', resting_hr: 47, sleep_s: 27000 },
    ]);
    session = await startOn(dataHome);
    const days = await answer('list_health', { from: '2025-01-01' });
    assert.deepEqual(
      days.map((day) => [day.date, day.restingHr, day.hrvStatus, day.sleepS]),
      [
        ['2025-03-01', 48, "it's balanced", null],
        ['2025-03-02', 47, null, 27000],
      ],
    );
  });

  it('imported activities are stored and still there after a restart', async () => {
    const rows = [
      activityRow({ start_local: '2025-03-03T07:00:00' }),
      activityRow({ start_local: '2025-03-05T18:30:00', sport_type: 'Ride', name: 'Commute', distance_m: 21000 }),
    ];
    const summary = await importActivities(session, rows);
    assert.equal(summary.inserted, 2);
    await reloadPage(session);
    await session.quit();
    session = await startOn(dataHome);
    const stored = await answer('list_activities', {});
    assert.deepEqual(
      stored.map((row) => [row.id, row.sport_type, row.distance_m]),
      rows.map((row) => [row.id, row.sport_type, row.distance_m]),
    );
  });
});
