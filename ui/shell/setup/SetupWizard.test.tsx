import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeActivity, makeRow } from '../../engine/activities/activityFixtures';
import { addDays, addWeeks, mondayOf } from '../../engine/dates/dates';
import { makePlan, makeRace } from '../../engine/plan/fixtures';
import type { RecordWrite } from '../../engine/edits/planWrites';
import type { Plan, SettingEntry, Settings } from '../../engine/types';
import { App } from '../App';
import { installFakeCore } from '../../testing/fakeCore';
import { todayIso } from '../../platform/widgets/today';
import type { PlanActions } from '../../engine/viewInputs';
import { SetupWizard } from './SetupWizard';

afterEach(() => vi.unstubAllGlobals());

// A Wednesday; this week's Monday is 2 March.
const today = '2026-03-04';
/** The Sunday of the n-th week counted from the week of `from` (the week of `from` is the first). */
const sundayOfWeek = (from: string, n: number) => addDays(addWeeks(mondayOf(from), n - 1), 6);

const button = (name: string | RegExp) => screen.getByRole('button', { name });
const textbox = (name: string) => screen.getByRole('textbox', { name });
const next = () => fireEvent.click(button('Next'));
const errorLine = () => document.querySelector('.onboarding .error-text[aria-live]')?.textContent;
const stepShown = () => document.querySelector('.onboarding-steps .active')?.textContent;

function fakeActions(): PlanActions {
  const done = () => vi.fn(async () => true);
  return {
    saveBlock: done(), replaceBlocks: done(), replacePart: done(), deleteBlock: done(), setCommuteKm: done(),
    setCommuteException: done(), saveRace: done(), deleteRace: done(), saveGoal: done(), deleteGoal: done(),
  };
}

function renderWizard({ plan = makePlan(), settings = {}, activities = [], measuredMaxHr = null }: {
  plan?: Plan; settings?: Settings; activities?: ReturnType<typeof makeActivity>[]; measuredMaxHr?: number | null;
} = {}) {
  const core = installFakeCore({ settings: { ...settings } });
  const actions = fakeActions();
  const onSaved = vi.fn();
  const onDone = vi.fn();
  render(
    <SetupWizard
      plan={plan} activities={activities} today={today} actions={actions} onSync={vi.fn()} syncing={false}
      measuredMaxHr={measuredMaxHr} settings={settings} onSaved={onSaved} onDone={onDone}
    />,
  );
  // Every key written, in order, alone or with others in one write.
  const settingWrites = () =>
    core.calls.flatMap((call): unknown[] =>
      call.command === 'set_setting' ? [call.args] : call.command === 'set_settings' ? (call.args.settings as SettingEntry[]) : [],
    );
  return { core, actions, onSaved, onDone, settingWrites };
}

async function goTo(step: string) {
  while (stepShown() !== step) {
    const before = stepShown();
    next();
    await waitFor(() => expect(stepShown()).not.toBe(before));
  }
}

/** The race and goal of each change the goal step recorded. */
const goalChanges = (actions: PlanActions) => vi.mocked(actions.replacePart).mock.calls.map(([, after]) => after);
const savedRace = (actions: PlanActions) => goalChanges(actions)[0]?.races[0];

const marathon = (date: string, fields = {}) => makeRace({ id: 'r1', name: 'City Marathon', date, ...fields });
const fourWeeksOf = (km: number) =>
  ['2026-02-23', '2026-02-16', '2026-02-09', '2026-02-02'].map((date) =>
    makeActivity({ id: date, startLocal: `${date}T07:00:00`, distanceM: km * 1000, movingTimeS: km * 330 }),
  );

describe('the setup wizard', () => {
  it('opens on the watch step and shows what each watch needs', () => {
    renderWizard();
    expect(screen.getByRole('heading', { name: 'Welcome to Paceloom' })).toBeTruthy();
    expect([...document.querySelectorAll('.onboarding-steps li')].map((li) => [li.textContent, li.className])).toEqual([
      ['Your watch', 'active'], ['Your goal', ''], ['Your fitness', ''], ['Heart rate & routine', ''], ['Your plan', ''],
    ]);
    expect(screen.queryByRole('button', { name: 'Back' })).toBeNull();
    fireEvent.click(button('None yet'));
    expect(screen.getByText('No problem: Paceloom plans from your goal and a recent result; actual runs can come later.')).toBeTruthy();
    fireEvent.click(button('Another watch'));
    expect(button('Another watch').getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByText(/^Coros, Polar or Suunto: import your Strava export/).textContent).toBe(
      "Coros, Polar or Suunto: import your Strava export or your watch's activity files (FIT, GPX, TCX) now; automatic sync for Polar and Coros comes later.",
    );
    expect(button('Import activity files')).toBeTruthy();
  });

  it('refuses a race day without a name, then saves the new race and its goal', async () => {
    const { actions, onSaved } = renderWizard();
    await goTo('Your goal');
    fireEvent.change(textbox('Race day'), { target: { value: '10/05/2026' } });
    next();
    await waitFor(() => expect(errorLine()).toBe('Give the race a name, or clear the date to skip.'));
    expect(stepShown()).toBe('Your goal');

    fireEvent.change(textbox('Your goal race (optional)'), { target: { value: 'Spring Half' } });
    fireEvent.change(screen.getByRole('combobox', { name: 'Distance' }), { target: { value: 'half' } });
    expect(textbox('Target time (optional)').getAttribute('placeholder')).toBe('1:59:00');
    fireEvent.change(textbox('Target time (optional)'), { target: { value: '1h45' } });
    const target = textbox('Target time (optional)');
    expect(target.getAttribute('aria-invalid')).toBe('true');
    expect(document.getElementById(target.getAttribute('aria-describedby') ?? '')?.textContent).toBe(
      'Target time must look like 1:45:00 or 3:30:00.',
    );
    expect((button('Next') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(textbox('Target time (optional)'), { target: { value: '1:45:00' } });
    expect(textbox('Target time (optional)').getAttribute('aria-invalid')).toBeNull();
    const savedBefore = onSaved.mock.calls.length;
    next();
    await waitFor(() => expect(stepShown()).toBe('Your fitness'));
    expect(errorLine()).toBe('');
    expect(onSaved.mock.calls.length).toBe(savedBefore + 1);
    // The race and its goal are one change: stored together or not at all, undone in one step.
    expect(actions.replacePart).toHaveBeenCalledTimes(1);
    const [before, after, label] = vi.mocked(actions.replacePart).mock.calls[0];
    const race = after.races[0];
    expect(race).toMatchObject({ name: 'Spring Half', date: '2026-05-10', lane: 'run', distanceM: 21_097.5, priority: 'A' });
    expect(after.goals).toEqual([{ id: `g-${race.id}`, kind: 'race', label: '1:45:00 at Spring Half', raceId: race.id, targetTimeS: 6_300 }]);
    expect(before).toEqual({ races: [], goals: [], blocks: [] });
    expect(label).toBe('save “Spring Half”');
  });

  it.each([
    ['its day alone', null],
    ['a named race, and a target refused for it', '0:30'],
  ])('skips the race once its day is cleared again: %s', async (_case, target) => {
    const { actions } = renderWizard();
    await goTo('Your goal');
    if (target) fireEvent.change(textbox('Your goal race (optional)'), { target: { value: 'Spring Half' } });
    fireEvent.change(textbox('Race day'), { target: { value: '10/05/2026' } });
    if (target) {
      fireEvent.change(textbox('Target time (optional)'), { target: { value: target } });
      expect((button('Next') as HTMLButtonElement).disabled).toBe(true);
    }
    fireEvent.change(textbox('Race day'), { target: { value: '' } });
    expect(textbox('Target time (optional)').getAttribute('aria-invalid')).toBeNull();
    button('Next').focus();
    next();
    await waitFor(() => expect(stepShown()).toBe('Your fitness'));
    expect(actions.replacePart).not.toHaveBeenCalled();
    // Next, disabled while the step is written, takes the keyboard back once the next step shows it.
    await waitFor(() => expect(document.activeElement).toBe(button('Next')));
  });

  it('hands the keyboard to a maximum offered out of bounds, where Next waits for it', async () => {
    renderWizard({ settings: { ref_time_s: '1148' }, measuredMaxHr: 135 });
    await goTo('Heart rate & routine');
    expect((button('Next') as HTMLButtonElement).disabled).toBe(true);
    await waitFor(() => expect(document.activeElement).toBe(textbox('Max heart rate (optional)')));
  });

  it('keeps the step on an impossible or past race day, says why, and never drops the named race', async () => {
    const { actions } = renderWizard();
    await goTo('Your goal');
    fireEvent.change(textbox('Your goal race (optional)'), { target: { value: 'Spring Half' } });
    fireEvent.change(textbox('Race day'), { target: { value: '29/02/2027' } });
    expect(errorLine()).toBe('Race day: type a real day as dd/mm/yyyy, or clear it to skip.');
    expect(textbox('Race day').getAttribute('aria-describedby')).toBe(document.querySelector('.onboarding .error-text')?.id);
    expect((button('Next') as HTMLButtonElement).disabled).toBe(true);
    // A two-digit year still being typed stands for no day yet; leaving the field finishes it.
    fireEvent.change(textbox('Race day'), { target: { value: '03/03/26' } });
    expect(errorLine()).toBe('');
    expect((button('Next') as HTMLButtonElement).disabled).toBe(false);
    fireEvent.blur(textbox('Race day'));
    expect(errorLine()).toBe('The race day is in the past: pick a day from today on, or clear it to skip.');
    fireEvent.change(textbox('Race day'), { target: { value: '03/03/2026' } });
    expect(errorLine()).toBe('The race day is in the past: pick a day from today on, or clear it to skip.');
    expect(textbox('Race day').getAttribute('aria-invalid')).toBe('true');
    expect((button('Next') as HTMLButtonElement).disabled).toBe(true);
    expect(stepShown()).toBe('Your goal');
    expect(actions.replacePart).not.toHaveBeenCalled();
    fireEvent.change(textbox('Race day'), { target: { value: '04/03/2026' } });
    expect(textbox('Race day').hasAttribute('aria-invalid')).toBe(false);
    await goTo('Your fitness');
    expect(savedRace(actions)).toMatchObject({ name: 'Spring Half', date: today });
  });

  it('refuses at its field a race day whose plan would run past the last day kept', async () => {
    const { actions } = renderWizard();
    await goTo('Your goal');
    fireEvent.change(textbox('Your goal race (optional)'), { target: { value: 'Last Marathon' } });
    fireEvent.change(textbox('Race day'), { target: { value: '31/12/2099' } });
    const message = 'A plan for this race would run past 31 Dec 2099, the last day Paceloom keeps: pick an earlier race day, or clear it to skip.';
    expect(screen.getByText(message).classList.contains('field-message')).toBe(true);
    expect(errorLine()).toBe('');
    expect((button('Next') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(textbox('Race day'), { target: { value: '24/12/2099' } });
    expect(screen.queryByText(message)).toBeNull();
    await goTo('Your fitness');
    expect(savedRace(actions)).toMatchObject({ date: '2099-12-24' });
  });

  it('starts the race day afresh when another race is picked over a text that stood for no day', async () => {
    renderWizard({ plan: makePlan({ races: [marathon('2026-10-04')] }) });
    await goTo('Your goal');
    fireEvent.change(textbox('Race day'), { target: { value: '31/09/2026' } });
    expect(errorLine()).toBe('Race day: type a real day as dd/mm/yyyy, or clear it to skip.');
    fireEvent.change(screen.getByRole('combobox', { name: 'Race' }), { target: { value: '' } });
    expect((textbox('Race day') as HTMLInputElement).value).toBe('');
    expect(errorLine()).toBe('');
    expect((button('Next') as HTMLButtonElement).disabled).toBe(false);
  });

  it('refuses a result date after today, or none, and says why', async () => {
    const { settingWrites } = renderWizard();
    await goTo('Your fitness');
    fireEvent.change(textbox('Time'), { target: { value: '20:00' } });
    fireEvent.change(textbox('Result date'), { target: { value: '05/03/2026' } });
    expect(errorLine()).toBe("Result date can't be later than today.");
    expect((button('Next') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(textbox('Result date'), { target: { value: '' } });
    expect(errorLine()).toBe('Result date is required.');
    expect(textbox('Result date').getAttribute('aria-describedby')).toBe(document.querySelector('.onboarding .error-text')?.id);
    fireEvent.change(textbox('Result date'), { target: { value: '01/03/2026' } });
    expect(textbox('Result date').getAttribute('aria-describedby')).toBeNull();
    await goTo('Heart rate & routine');
    expect(settingWrites()).toContainEqual({ key: 'ref_date', value: '2026-03-01' });
  });

  it('drops a refusal once a field of its step changes, and says what holds the step then', async () => {
    renderWizard();
    await goTo('Your fitness');
    next();
    await waitFor(() => expect(errorLine()).toBe('Time must look like 24:30 or 1:52:10, or choose the starting estimate.'));
    fireEvent.change(textbox('Time'), { target: { value: '19:08' } });
    expect(errorLine()).toBe('');
    fireEvent.change(textbox('Result date'), { target: { value: '' } });
    expect(errorLine()).toBe('Result date is required.');
  });

  it.each([
    ['keeps its stored distance', null, 15_000],
    ['takes the distance chosen for it', 'half', 21_097.5],
  ])('a race chosen from the list %s', async (_case, distance, metres) => {
    const trail = makeRace({ id: 'r2', name: 'Trail 15', date: '2026-06-14', distanceM: 15_000, priority: 'B' });
    const { actions } = renderWizard({ plan: makePlan({ races: [trail] }) });
    await goTo('Your goal');
    const list = screen.getByRole('combobox', { name: 'Race' });
    expect([...list.querySelectorAll('option')].map((option) => option.textContent)).toEqual(['Trail 15 (14 Jun 2026)', 'A new race…']);
    fireEvent.change(list, { target: { value: 'r2' } });
    if (distance) fireEvent.change(screen.getByRole('combobox', { name: 'Distance' }), { target: { value: distance } });
    await goTo('Your fitness');
    expect(savedRace(actions)).toEqual({ ...trail, distanceM: metres, priority: 'A' });
    expect(vi.mocked(actions.replacePart).mock.calls[0][0].races).toEqual([trail]);
  });

  it('previews a result, refuses one that does not read, and writes the reference in order in one write', async () => {
    const { core, settingWrites } = renderWizard();
    await goTo('Your fitness');
    expect(button('A recent race or time trial').getAttribute('aria-pressed')).toBe('true');
    expect(button("I don't have one")).toBeTruthy();
    fireEvent.change(textbox('Time'), { target: { value: '24.30' } });
    expect(screen.getByText('Time must look like 24:30 or 1:52:10, or choose the starting estimate.', { selector: '.field-message' })).toBeTruthy();
    expect((button('Next') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(textbox('Time'), { target: { value: '20:00' } });
    expect(screen.getByText('VDOT 49.8 · about 3:11:17 for a marathon on speed alone.')).toBeTruthy();
    await goTo('Heart rate & routine');
    expect(settingWrites()).toEqual([
      { key: 'ref_distance', value: '5K' }, { key: 'ref_time_s', value: '1200' }, { key: 'ref_date', value: today },
    ]);
    expect(core.commands().filter((name) => name.startsWith('set_setting'))).toEqual(['set_settings']);
  });

  it('stays on the step and keeps every key of the old reference when the store refuses the new one', async () => {
    const old = { ref_distance: '10K', ref_time_s: '2520', ref_date: '2026-01-10' };
    const { core, onSaved } = renderWizard({ settings: old });
    await goTo('Your fitness');
    fireEvent.click(button('A recent race or time trial'));
    fireEvent.change(textbox('Time'), { target: { value: '20:00' } });
    core.fail('set_settings', 'disk full');
    const savedBefore = onSaved.mock.calls.length;
    next();
    await waitFor(() => expect(errorLine()).toBe('disk full'));
    expect(stepShown()).toBe('Your fitness');
    expect(onSaved.mock.calls.length).toBe(savedBefore);
    expect(core.state.settings).toEqual(old);
  });

  it('keeps a stored reference result without writing', async () => {
    const { settingWrites } = renderWizard({ settings: { ref_time_s: '1148' } });
    await goTo('Your fitness');
    expect(button('Keep my current result').getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByText(/^Paceloom starts from a cautious estimate/)).toBeTruthy();
    await goTo('Heart rate & routine');
    expect(settingWrites()).toEqual([]);
  });

  it('offers a maximum measured after it opened, and stores it when the field is left as offered', async () => {
    const settings = { ref_time_s: '1148', hr_max: '' };
    const core = installFakeCore({ settings: { ...settings } });
    const props = {
      plan: makePlan(), activities: [], today, actions: fakeActions(), onSync: vi.fn(), syncing: false,
      settings, onSaved: vi.fn(), onDone: vi.fn(),
    };
    const { rerender } = render(<SetupWizard {...props} measuredMaxHr={null} />);
    await goTo('Heart rate & routine');
    expect(textbox('Max heart rate (optional)')).toHaveProperty('value', '');
    rerender(<SetupWizard {...props} measuredMaxHr={151} />);
    expect(textbox('Max heart rate (optional)')).toHaveProperty('value', '151');
    expect(screen.getByText(/^Measured from your activity files: 151 bpm\./)).toBeTruthy();
    await goTo('Your plan');
    expect(core.calls.filter((call) => call.command === 'set_setting').map((call) => call.args)).toEqual([{ key: 'hr_max', value: '151' }]);
  });

  it('stays on the goal step when the store refuses the race and its goal', async () => {
    const { actions } = renderWizard();
    vi.mocked(actions.replacePart).mockResolvedValue(false);
    await goTo('Your goal');
    fireEvent.change(textbox('Your goal race (optional)'), { target: { value: 'Harbour Marathon' } });
    fireEvent.change(textbox('Race day'), { target: { value: '04/10/2027' } });
    fireEvent.change(textbox('Target time (optional)'), { target: { value: '3:10:00' } });
    next();
    await waitFor(() => expect(actions.replacePart).toHaveBeenCalledTimes(1));
    expect(stepShown()).toBe('Your goal');
    expect(actions.saveRace).not.toHaveBeenCalled();
    expect(actions.saveGoal).not.toHaveBeenCalled();
  });

  it.each([
    ['clears the stored maximum', '178', [{ key: 'hr_max', value: '' }]],
    ['writes nothing where none was stored', undefined, []],
  ])('an emptied maximum with none measured %s', async (_, hrMax, writes) => {
    const { settingWrites } = renderWizard({ settings: hrMax === undefined ? { ref_time_s: '1148' } : { ref_time_s: '1148', hr_max: hrMax } });
    await goTo('Heart rate & routine');
    expect(textbox('Max heart rate (optional)')).toHaveProperty('value', hrMax ?? '');
    fireEvent.change(textbox('Max heart rate (optional)'), { target: { value: '' } });
    await goTo('Your plan');
    expect(settingWrites()).toEqual(writes);
  });

  it('holds the maximum heart rate to 140-230 and sets a changed commute', async () => {
    const plan = makePlan({ commute: { kmPerWeek: 20, exceptions: {} } });
    const { actions, settingWrites } = renderWizard({ plan, settings: { ref_time_s: '1148' }, measuredMaxHr: 187 });
    await goTo('Heart rate & routine');
    expect(textbox('Max heart rate (optional)')).toHaveProperty('value', '187');
    expect(screen.getByText(/^Measured from your activity files: 187 bpm\. Leave it empty/)).toBeTruthy();
    fireEvent.change(textbox('Max heart rate (optional)'), { target: { value: '139' } });
    expect(screen.getByText('Max heart rate should be a whole number from 140 to 230, or empty.', { selector: '.field-message' })).toBeTruthy();
    expect((button('Next') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(textbox('Max heart rate (optional)'), { target: { value: '186' } });
    fireEvent.change(textbox('Bike commute, km per week'), { target: { value: '8O' } });
    expect(screen.getByText('Bike commute should be a number of km from 0 to 1000.', { selector: '.field-message' })).toBeTruthy();
    expect((button('Next') as HTMLButtonElement).disabled).toBe(true);
    expect(errorLine()).toBe('');
    expect(settingWrites()).toEqual([]);
    expect(actions.setCommuteKm).not.toHaveBeenCalled();
    fireEvent.change(textbox('Max heart rate (optional)'), { target: { value: '140' } });
    fireEvent.change(textbox('Bike commute, km per week'), { target: { value: '35' } });
    await goTo('Your plan');
    expect(settingWrites()).toEqual([{ key: 'hr_max', value: '140' }]);
    expect(actions.setCommuteKm).toHaveBeenCalledWith(35);
  });

  it.each([
    [
      'a race too close',
      { plan: makePlan({ races: [marathon(sundayOfWeek(today, 9))] }) },
      "City Marathon is 9 weeks away: too close for a full plan (at least 10 weeks). Add blocks in Macro plan, or wait for your coach's plan.",
      ['Finish'],
    ],
    [
      'no race',
      {},
      "No goal race yet: you can add one and build a plan from the library in Macro plan whenever you're ready.",
      ['Finish'],
    ],
    [
      'a race with the runs of the last weeks',
      { plan: makePlan({ races: [marathon(sundayOfWeek(today, 17))] }), activities: fourWeeksOf(40) },
      'A 17-week marathon plan for City Marathon, building from 40 km/week to a peak of about 50 km/week (30 % above your current volume), with a taper and a recovery block after the race. You can change everything in Macro plan.',
      ['Create my plan', 'My coach will send me a plan'],
    ],
    [
      'a race with a goal time and no runs',
      {
        plan: makePlan({
          races: [marathon(sundayOfWeek(today, 30))],
          goals: [{ kind: 'race', id: 'g1', label: 'Sub 3:30', raceId: 'r1', targetTimeS: 12_600 }],
        }),
      },
      'A 24-week marathon plan for City Marathon, building from your current km/week to a peak of about 60 km/week (typical peak for your goal time, a rule of thumb), with a taper and a recovery block after the race. You can change everything in Macro plan.',
      ['Create my plan', 'My coach will send me a plan'],
    ],
  ])('proposes for %s', async (_case, setup, text, buttons) => {
    renderWizard({ settings: { ref_time_s: '1148' }, ...setup });
    await goTo('Your plan');
    expect(document.querySelector('.onboarding .setup-step')?.textContent).toBe(text);
    const navigation = document.querySelector('.onboarding-nav') as HTMLElement;
    expect(within(navigation).getAllByRole('button').map((b) => b.textContent)).toEqual(['Back', ...buttons, 'Skip setup']);
  });

  // From the keyboard: the press on Next disables it while the step is written (the real window drops the
  // focus from a button that turns disabled, as the blur here does) and then replaces it; Back into the
  // first step takes its own button away. The focus must not fall back to the document.
  it.each([
    ['a plan', { plan: makePlan({ races: [marathon(sundayOfWeek(today, 17))] }), activities: fourWeeksOf(40) }, 'Create my plan'],
    ['no race', {}, 'Finish'],
  ])('hands the focus on to the main button of a step whose button was pressed away, with %s', async (_case, setup, last) => {
    renderWizard({ settings: { ref_time_s: '1148' }, ...setup });
    button('Next').focus();
    while (stepShown() !== 'Your plan') {
      const before = stepShown();
      expect(document.activeElement).toBe(button('Next'));
      next();
      (document.activeElement as HTMLElement).blur();
      await waitFor(() => expect(stepShown()).not.toBe(before));
      expect(document.querySelector('[aria-current="step"]')?.textContent).toBe(stepShown());
      if (stepShown() !== 'Your plan') await waitFor(() => expect(document.activeElement).toBe(button('Next')));
    }
    await waitFor(() => expect(document.activeElement).toBe(button(last)));
    for (const step of ['Heart rate & routine', 'Your fitness', 'Your goal', 'Your watch']) {
      button('Back').focus();
      fireEvent.click(button('Back'));
      expect(stepShown()).toBe(step);
    }
    expect(document.activeElement).toBe(button('Next'));
  });

  it('takes the second click of a double-click on Next as part of the first, not as a press on the next step', async () => {
    renderWizard();
    fireEvent.click(button('Next'), { detail: 1 });
    await waitFor(() => expect(stepShown()).toBe('Your goal'));
    fireEvent.click(button('Next'), { detail: 2 });
    fireEvent.click(button('Back'), { detail: 3 });
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(stepShown()).toBe('Your goal');
    expect(errorLine()).toBe('');
    fireEvent.click(button('Back'), { detail: 1 });
    expect(stepShown()).toBe('Your watch');
  });

  it('takes no repeat of a held key as a press of the next step\'s button', () => {
    renderWizard();
    const held = (repeat: boolean) => fireEvent.keyDown(button('Next'), { key: 'Enter', repeat });
    expect(held(false)).toBe(true);
    // fireEvent answers false when the page took the key's default (its press) away.
    expect(held(true)).toBe(false);
  });

  it('goes back without writing and keeps what was typed', async () => {
    const { actions } = renderWizard();
    await goTo('Your goal');
    fireEvent.change(textbox('Your goal race (optional)'), { target: { value: 'Spring Half' } });
    fireEvent.click(button('Back'));
    expect(stepShown()).toBe('Your watch');
    await goTo('Your goal');
    expect(textbox('Your goal race (optional)')).toHaveProperty('value', 'Spring Half');
    expect(actions.replacePart).not.toHaveBeenCalled();
  });
});

describe('the setup wizard in the page', () => {
  const onFirstRun = (plan: Plan) =>
    installFakeCore({ settings: { ref_time_s: '1148' }, plan, activities: [makeRow({ start_local: '2026-01-05T07:00:00' })] });
  // The heading, and the wizard once its code is in.
  const setupShown = () =>
    waitFor(() => {
      expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Setup');
      expect(document.querySelector('.onboarding-nav')).not.toBeNull();
    });
  // The root notes the running version at start-up by itself; everything else is the wizard's.
  const wizardKeys = (core: ReturnType<typeof onFirstRun>) =>
    core.calls
      .filter((call) => call.command === 'set_setting' && call.args.key !== 'last_seen_version')
      .map((call) => call.args.key);

  it('"Skip setup" writes only onboarded and shows Where I stand', async () => {
    const core = onFirstRun(makePlan());
    render(<App />);
    await setupShown();
    fireEvent.click(button('Skip setup'));
    await waitFor(() => expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Where I stand'));
    expect(wizardKeys(core)).toEqual(['onboarded']);
    expect(core.state.settings.onboarded).toBe('1');
  });

  it('"Create my plan" stores every block in one plan change, shows it works, takes one press and is one undo step', async () => {
    const race = marathon(sundayOfWeek(todayIso(), 17));
    const core = onFirstRun(makePlan({ races: [race] }));
    render(<App />);
    await setupShown();
    await goTo('Your plan');
    const before = core.calls.length;
    const storing = core.hold('apply_plan_change');
    fireEvent.click(await screen.findByRole('button', { name: 'Create my plan' }));
    await storing.reached;
    const working = button('Creating your plan…');
    expect(working.getAttribute('aria-busy')).toBe('true');
    expect(working).toHaveProperty('disabled', true);
    fireEvent.click(working);
    storing.release();
    await waitFor(() => expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Where I stand'));

    const written = core.calls
      .slice(before)
      .filter((call) => call.command === 'apply_plan_change' || (call.command === 'set_setting' && call.args.key !== 'last_seen_version'));
    const blocks = core.state.plan.blocks;
    expect(blocks.map((block) => block.name)).toEqual([
      'Marathon · Base', 'Marathon · Hills', 'Marathon · Speed', 'Marathon · Threshold & endurance',
      'Marathon · Marathon-specific', 'Marathon · Taper', 'Recovery',
    ]);
    expect(written.map((call) => call.command)).toEqual(['apply_plan_change', 'set_setting']);
    expect((written[0].args.writes as RecordWrite[]).map((write) => write.kind)).toEqual(blocks.map(() => 'saveBlock'));
    expect(written.at(-1)?.args).toEqual({ key: 'onboarded', value: '1' });
    const undo = button(/^Undo/);
    expect(undo.textContent).toBe('Undo (1)');
    expect(undo.title).toBe('Undo: Plan for City Marathon (Ctrl+Z)');
  });
});
