import { createEvent, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeRow } from '../../engine/activities/activityFixtures';
import { addDays, addWeeks, formatDate, mondayOf } from '../../engine/dates/dates';
import { makeBlock, makePlan, makeRace } from '../../engine/plan/fixtures';
import type { Plan } from '../../engine/types';
import { App } from '../../shell/App';
import { installFakeCore } from '../../testing/fakeCore';
import { todayIso } from '../../platform/widgets/today';
import { planDragType } from './timeline/planTimelineTypes';

afterEach(() => vi.unstubAllGlobals());

const today = todayIso();
const thisMonday = mondayOf(today);
const nextMonday = addWeeks(thisMonday, 1);
const runs = [1, 2, 3].map((n) => makeRow({ id: `strava:${n}`, start_local: `${addDays(thisMonday, -7 * n)}T07:00:00` }));

async function openMacro(plan: Plan) {
  const core = installFakeCore({ activities: runs, plan });
  render(<App />);
  await waitFor(() => expect(screen.queryByText('Loading your training…')).toBeNull());
  fireEvent.click(within(screen.getByRole('navigation', { name: 'Views' })).getByRole('button', { name: 'Macro plan' }));
  await screen.findByRole('heading', { name: '1 · Races and goals' });
  expect(screen.getByRole('region', { name: 'Checks' })).toBeTruthy();
  return core;
}

const libraryCard = () => screen.queryByRole('region', { name: 'Plan library' });
const openLibrary = () => fireEvent.click(screen.getByRole('button', { name: 'Plan library' }));
const applyButton = () => within(libraryCard()!).getByRole('button', { name: 'Apply to timeline' }) as HTMLButtonElement;
const escape = (target: Element = document.body) => fireEvent.keyDown(target, { key: 'Escape' });

describe('the plan library in the Macro plan view', () => {
  it('starts a marathon of 18 weeks on next Monday when no run race is ahead, and previews it', async () => {
    await openMacro(makePlan({ races: [makeRace({ lane: 'ride', date: addWeeks(today, 20) })] }));
    openLibrary();
    const card = libraryCard()!;
    const placement = within(card).getByRole('group', { name: 'Placement' });
    expect((within(placement).getByRole('button', { name: 'Fit to a race' }) as HTMLButtonElement).disabled).toBe(true);
    expect(within(placement).getByRole('button', { name: 'Start on a week' }).className).toBe('seg active');
    expect((within(card).getByLabelText('Distance') as HTMLSelectElement).value).toBe('marathon');
    expect((within(card).getByLabelText('Length (weeks)') as HTMLInputElement).value).toBe('18');
    expect(within(card).getByLabelText('Plan start week')).toBeTruthy();
    const banner = await screen.findByText('Preview, not applied:');
    expect(banner.parentElement?.textContent).toMatch(new RegExp(`^Preview, not applied: “Marathon, 18 weeks, peak \\d+ km” starting ${formatDate(nextMonday)}\\.`));
    expect(applyButton().disabled).toBe(false);
  });

  it('refuses a race only 8 weeks away: the warning, and no Apply', async () => {
    const raceDay = addDays(addWeeks(nextMonday, 7), 6);
    await openMacro(makePlan({ races: [makeRace({ date: raceDay })] }));
    openLibrary();
    expect(await within(libraryCard()!).findByText('The race is only 8 weeks away; plans need 10+ weeks.')).toBeTruthy();
    expect(applyButton().disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Apply' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('lets go of the race it was fitted to once that race is deleted, says so, and fits to the race chosen next', async () => {
    const marathon = makeRace({ id: 'm', name: 'Spring Marathon', date: addDays(addWeeks(nextMonday, 20), 6), distanceM: 42_195 });
    const tenK = makeRace({ id: 't', name: 'City 10K', date: addDays(addWeeks(nextMonday, 30), 6), distanceM: 10_000 });
    await openMacro(makePlan({ races: [marathon, tenK] }));
    openLibrary();
    const race = () => within(libraryCard()!).getByLabelText('Race') as HTMLSelectElement;
    expect(race().value).toBe('m');
    await screen.findByText('Preview, not applied:');
    const row = screen.getByRole('row', { name: /Spring Marathon/ });
    fireEvent.click(within(row).getByRole('button', { name: 'Delete Spring Marathon' }));
    fireEvent.click(within(row).getByRole('button', { name: 'Yes, delete Spring Marathon' }));
    expect(await within(libraryCard()!).findByText('Choose a race to fit the plan to, or start it on a week.')).toBeTruthy();
    expect(race().value).toBe('');
    expect(screen.queryByText('Preview, not applied:')).toBeNull();
    expect(applyButton().disabled).toBe(true);
    fireEvent.change(race(), { target: { value: 't' } });
    const banner = await screen.findByText('Preview, not applied:');
    expect(banner.parentElement?.textContent).toMatch(/^Preview, not applied: “10K, 12 weeks, peak \d+ km” starting /);
    expect(screen.queryByText('Choose a race to fit the plan to, or start it on a week.')).toBeNull();
    expect(applyButton().disabled).toBe(false);
  });

  it('applies the plan as one undo step with its label, which one Ctrl+Z takes back whole', async () => {
    const old = makeBlock({ id: 'old', name: 'Old base', kind: 'base', startWeek: addWeeks(nextMonday, 2), weeks: 6 });
    const core = await openMacro(makePlan({ blocks: [old] }));
    openLibrary();
    await screen.findByText('Preview, not applied:');
    const label = within(libraryCard()!).getByText(/^Replaces “Old base”/);
    expect(label).toBeTruthy();
    fireEvent.click(applyButton());
    await waitFor(() => expect(libraryCard()).toBeNull());
    const undo = screen.getByRole('button', { name: 'Undo (1)' });
    expect(undo.title).toMatch(/^Undo: apply “Marathon, 18 weeks, peak \d+ km” \(Ctrl\+Z\)$/);
    const applied = core.state.plan.blocks;
    expect(applied.map((block) => block.id)).not.toContain('old');
    expect(applied.length).toBeGreaterThan(3);
    const generated = applied.map((block) => block.id);
    expect(new Set(generated).size).toBe(generated.length);

    fireEvent.keyDown(document.body, { key: 'z', ctrlKey: true });
    await waitFor(() => expect(core.state.plan.blocks).toEqual([old]));
    expect(screen.getByRole('button', { name: 'Undo' })).toHaveProperty('disabled', true);
  });

  it('applies the plan once when Apply in the banner and in the card are both clicked during the save', async () => {
    const core = await openMacro(makePlan());
    openLibrary();
    await screen.findByText('Preview, not applied:');
    fireEvent.click(screen.getByRole('button', { name: 'Apply' }));
    // Both buttons show the save running, and neither takes a press until it ends.
    const cardButton = within(libraryCard()!).getByRole('button', { name: 'Applying…' });
    expect(cardButton.getAttribute('aria-busy')).toBe('true');
    expect(cardButton).toHaveProperty('disabled', true);
    expect(within(document.querySelector<HTMLElement>('.banner-preview')!).getByRole('button', { name: 'Applying…' })).toHaveProperty('disabled', true);
    fireEvent.click(cardButton);
    await waitFor(() => expect(libraryCard()).toBeNull());
    expect(core.commands().filter((name) => name === 'apply_plan_change')).toHaveLength(1);
    expect(screen.getByRole('button', { name: 'Undo (1)' })).toBeTruthy();
    fireEvent.keyDown(document.body, { key: 'z', ctrlKey: true });
    await waitFor(() => expect(core.state.plan.blocks).toEqual([]));
  });

  it('opens on the week a plan is dropped on, placed from that week, and previews it at once', async () => {
    await openMacro(makePlan({ races: [makeRace({ date: addWeeks(today, 30) })] }));
    const runTrack = document.querySelector('.tl-lane')!;
    const dataTransfer = new DataTransfer();
    dataTransfer.setData(planDragType, 'Marathon, 18 weeks, peak 50 km');
    // jsdom's drag events carry no pointer position: give them one, well into the coming weeks.
    const dragEvent = (kind: 'dragOver' | 'drop') => {
      const event = createEvent[kind](runTrack, { dataTransfer });
      Object.defineProperty(event, 'clientX', { value: 600 });
      fireEvent(runTrack, event);
    };
    dragEvent('dragOver');
    const dropLabel = document.querySelector('.tl-drop')!.textContent!;
    expect(dropLabel).toMatch(/^Starts /);
    dragEvent('drop');
    const card = libraryCard()!;
    expect(within(within(card).getByRole('group', { name: 'Placement' })).getByRole('button', { name: 'Start on a week' }).className).toBe('seg active');
    const banner = (await screen.findByText('Preview, not applied:')).parentElement!;
    expect(banner.textContent).toContain(`starting ${dropLabel.slice('Starts '.length)}.`);
  });

  it('keeps a mid-week start date as typed while the plan starts on its Monday', async () => {
    await openMacro(makePlan());
    openLibrary();
    const field = within(libraryCard()!).getByLabelText('Plan start week') as HTMLInputElement;
    const wednesday = addDays(addWeeks(nextMonday, 10), 2);
    const [year, month, day] = wednesday.split('-');
    // A two-digit year is on its way to four digits: the field must not be rewritten under the typing.
    fireEvent.change(field, { target: { value: `${day}/${month}/${year.slice(2)}` } });
    expect(field.value).toBe(`${day}/${month}/${year.slice(2)}`);
    fireEvent.change(field, { target: { value: `${day}/${month}/${year}` } });
    expect(field.value).toBe(`${day}/${month}/${year}`);
    const banner = (await screen.findByText('Preview, not applied:')).parentElement!;
    await waitFor(() => expect(banner.textContent).toContain(`starting ${formatDate(mondayOf(wednesday))}.`));
  });

  it('hands the keyboard from "Use it" to the peak\'s field once the suggested peak is in use', async () => {
    await openMacro(makePlan());
    openLibrary();
    const peak = within(libraryCard()!).getByLabelText('Peak km/week');
    fireEvent.change(peak, { target: { value: '120' } });
    const useIt = await within(libraryCard()!).findByRole('button', { name: 'Use it' });
    useIt.focus();
    fireEvent.click(useIt);
    await waitFor(() => expect(within(libraryCard()!).queryByRole('button', { name: 'Use it' })).toBeNull());
    expect(document.activeElement).toBe(within(libraryCard()!).getByLabelText('Peak km/week'));
  });

  it('gives the keyboard back to "Plan library" when the preview banner\'s Cancel closes it', async () => {
    await openMacro(makePlan());
    openLibrary();
    const banner = (await screen.findByText('Preview, not applied:')).parentElement!;
    const cancel = within(banner).getByRole('button', { name: 'Cancel' });
    cancel.focus();
    fireEvent.click(cancel);
    expect(libraryCard()).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Plan library' })));
  });

  it('names the message that refuses an impossible start week on its field', async () => {
    await openMacro(makePlan());
    openLibrary();
    fireEvent.click(within(libraryCard()!).getByRole('button', { name: 'Start on a week' }));
    const field = within(libraryCard()!).getByLabelText('Plan start week') as HTMLInputElement;
    fireEvent.change(field, { target: { value: '31/02/2031' } });
    const message = await within(libraryCard()!).findByText(/^Starts \(week of\): /);
    expect(field.getAttribute('aria-describedby')).toBe(message.id);
    expect(message.id).not.toBe('');
  });

  it('closes only the innermost layer on Escape: the calendar, then a race form, then the library, then nothing', async () => {
    await openMacro(makePlan());
    openLibrary();
    fireEvent.click(within(libraryCard()!).getByRole('button', { name: 'Open calendar' }));
    expect(screen.getByRole('dialog', { name: 'Choose a date' })).toBeTruthy();
    escape(screen.getByRole('dialog', { name: 'Choose a date' }));
    expect(screen.queryByRole('dialog', { name: 'Choose a date' })).toBeNull();
    expect(libraryCard()).not.toBeNull();
    // A race form opened after the library is the newer layer.
    fireEvent.click(screen.getByRole('button', { name: 'Add race' }));
    expect(screen.getByRole('heading', { name: 'New race' })).toBeTruthy();
    escape();
    expect(screen.queryByRole('heading', { name: 'New race' })).toBeNull();
    expect(libraryCard()).not.toBeNull();
    escape();
    expect(libraryCard()).toBeNull();
    expect(screen.queryByText('Preview, not applied:')).toBeNull();
    const next = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    document.body.dispatchEvent(next);
    expect(next.defaultPrevented).toBe(false);
    expect(screen.getByRole('heading', { name: '1 · Races and goals' })).toBeTruthy();
  });
});

describe('the checks in the Macro plan view', () => {
  it('opens the block of a finding, and saves a one-click fix over the stored block', async () => {
    const build = makeBlock({ id: 'build', name: 'Spring build', startWeek: nextMonday, weeks: 8, cutbackEvery: null });
    const core = await openMacro(makePlan({ blocks: [build] }));
    const checks = screen.getByRole('region', { name: 'Checks' });
    fireEvent.click(within(checks).getByRole('button', { name: /^(?!Details).*“Spring build” builds for 8 weeks without a cutback/ }));
    expect(await screen.findByDisplayValue('Spring build')).toBeTruthy();
    fireEvent.click(within(checks).getByRole('button', { name: 'Cutback every 4th week' }));
    await waitFor(() => expect(core.state.plan.blocks).toEqual([{ ...build, cutbackEvery: 4, cutbackFactor: 0.8 }]));
    expect(screen.getByRole('button', { name: 'Undo (1)' })).toBeTruthy();
  });

  describe('the keyboard between the block editor and the library card, as each takes the other\'s place', () => {
    const build = makeBlock({ id: 'build', name: 'Spring build', startWeek: nextMonday, weeks: 8, cutbackEvery: null });
    // jsdom reads no focus as the keyboard's: the presses below are keyboard presses.
    function pressByKeyboard() {
      const matches = Element.prototype.matches;
      vi.spyOn(Element.prototype, 'matches').mockImplementation(function (this: Element, selector: string) {
        return selector === ':focus-visible' ? this === document.activeElement : matches.call(this, selector);
      });
    }
    afterEach(() => vi.restoreAllMocks());
    const region = (name: string) => screen.getByRole('region', { name });
    const holdsFocus = (name: string) => region(name).contains(document.activeElement);

    it('goes from the Delete of an editor opened by keyboard to the library, and from a library entry into the new block\'s editor', async () => {
      pressByKeyboard();
      const core = await openMacro(makePlan({ blocks: [build] }));
      const finding = within(region('Checks')).getByRole('button', { name: /^(?!Details).*“Spring build” builds for 8 weeks/ });
      finding.focus();
      fireEvent.click(finding);
      await waitFor(() => expect(holdsFocus('Block editor')).toBe(true));
      const remove = screen.getByRole('button', { name: 'Delete' });
      remove.focus();
      fireEvent.click(remove);
      await waitFor(() => expect(core.state.plan.blocks).toEqual([]));
      await waitFor(() => expect(holdsFocus('Add a block')).toBe(true));
      fireEvent.click(document.activeElement as HTMLElement);
      await waitFor(() => expect(core.state.plan.blocks).toHaveLength(1));
      await waitFor(() => expect(holdsFocus('Block editor')).toBe(true));
    });

    it('gives the focus back to the bar whose pointer press opened the editor, when Escape closes it with the focus inside', async () => {
      await openMacro(makePlan({ blocks: [build] }));
      const bar = await screen.findByRole('button', { name: /^Spring build/, pressed: false });
      bar.focus();
      fireEvent.click(bar);
      await screen.findByDisplayValue('Spring build');
      expect(holdsFocus('Block editor')).toBe(false);
      screen.getByDisplayValue('Spring build').focus();
      fireEvent.keyDown(document.activeElement as HTMLElement, { key: 'Escape' });
      await waitFor(() => expect(screen.queryByRole('region', { name: 'Block editor' })).toBeNull());
      expect(document.activeElement?.getAttribute('aria-label')).toMatch(/^Spring build/);
    });

    it('leaves the focus where a pointer press on a library entry left it', async () => {
      const core = await openMacro(makePlan());
      const entry = within(region('Add a block')).getAllByRole('button')[0];
      entry.focus();
      fireEvent.click(entry);
      await waitFor(() => expect(core.state.plan.blocks).toHaveLength(1));
      expect(holdsFocus('Block editor')).toBe(false);
    });
  });
});

describe('the blocks table', () => {
  it('lists cycling blocks first, then by start week, with their lane texts', async () => {
    const run = (id: string, startWeek: string) => makeBlock({ id, name: `Run ${id}`, startWeek, weeks: 2, startKm: 40, peakKm: 50 });
    const ride = makeBlock({ id: 'ride', lane: 'ride', kind: 'cycling', name: 'Summer rides', startWeek: addWeeks(nextMonday, 20), weeks: 1, startKm: 90, peakKm: 90 });
    await openMacro(makePlan({ blocks: [run('late', addWeeks(nextMonday, 10)), ride, run('early', nextMonday)], commute: { kmPerWeek: 30, exceptions: {} } }));
    fireEvent.click(screen.getByRole('button', { name: 'Show table' }));
    const table = within(screen.getByRole('region', { name: 'Blocks' })).getByRole('table');
    const rows = within(table)
      .getAllByRole('row')
      .slice(1)
      .map((row) => within(row).getAllByRole('cell').map((cell) => cell.textContent));
    expect(rows).toEqual([
      ['Cycling (+30 commute)', 'Summer rides', formatDate(addWeeks(nextMonday, 20)), formatDate(addDays(addWeeks(nextMonday, 20), 6)), '1', '90'],
      ['Running', 'Run early', formatDate(nextMonday), formatDate(addDays(nextMonday, 13)), '2', '40 · 50'],
      ['Running', 'Run late', formatDate(addWeeks(nextMonday, 10)), formatDate(addDays(addWeeks(nextMonday, 10), 13)), '2', '40 · 50'],
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Hide table' }));
    expect(screen.queryByRole('region', { name: 'Blocks' })).toBeNull();
  });
});
