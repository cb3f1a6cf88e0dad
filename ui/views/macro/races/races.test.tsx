import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makePlan, makeRace } from '../../../engine/plan/fixtures';
import type { Goal, Plan } from '../../../engine/types';
import { commands } from '../../../platform/commands';
import { useAppData } from '../../../shell/data/useAppData';
import { installFakeCore } from '../../../testing/fakeCore';
import { usePlanEditing } from '../../../shell/writes/usePlanEditing';
import { useUndoShortcut } from '../../../shell/writes/useUndoShortcut';
import { GoalsCard } from './GoalsCard';
import { RaceForm } from './RaceForm';
import { RacesCard, type RacesCardProps } from './RacesCard';

afterEach(() => vi.unstubAllGlobals());

const spring = makeRace({ id: 'r1', name: 'Spring Marathon', date: '2027-04-11', resultTimeS: 11_292 });
const autumn = makeRace({ id: 'r2', name: 'Autumn 10K', date: '2026-10-04', distanceM: 10_000, priority: 'B', tentative: true });
const tour = makeRace({ id: 'r3', name: 'Alpine Tour', date: '2027-07-04', lane: 'ride', distanceM: 42_195, priority: 'C' });
// After every race of the fixtures: their results are due.
const today = '2027-08-01';
const raceGoal = (id: string, raceId: string): Goal => ({ kind: 'race', id, label: `Goal ${id}`, raceId, targetTimeS: 10_800 });
const plan = makePlan({ races: [spring, autumn, tour], goals: [raceGoal('g1', 'r1'), raceGoal('g2', 'r1'), raceGoal('g3', 'r2')] });

const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement & HTMLSelectElement;
const type = (name: string, value: string) => fireEvent.change(field(name), { target: { value } });
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const optionsOf = (name: string) => [...(field(name) as HTMLSelectElement).options].map((option) => option.textContent);
const banner = (container: HTMLElement) => container.querySelector('.banner-error')?.textContent ?? null;
/** The refusal a field is tied to, or null. */
const atField = (name: string) => document.getElementById(field(name).getAttribute('aria-describedby') ?? '')?.textContent ?? null;

/** The view's side of the races card: it owns the race being edited. */
function RacesHost(props: Omit<RacesCardProps, 'editId' | 'onEditId' | 'today'> & { initialEditId?: string; onEditId?: (id: string | null) => void }) {
  const [editId, setEditId] = useState<string | null>(props.initialEditId ?? null);
  const onEditId = (id: string | null) => {
    props.onEditId?.(id);
    setEditId(id);
  };
  return <RacesCard plan={props.plan} today={today} editId={editId} onEditId={onEditId} onSave={props.onSave} onDelete={props.onDelete} />;
}

describe('race form', () => {
  it('shows no errors on a fresh form, then the messages once a name is typed, and saves a new race', async () => {
    const onSave = vi.fn();
    const { container } = render(<RaceForm today={today} race={null} onSave={onSave} onCancel={vi.fn()} />);
    expect(screen.getByRole('heading').textContent).toBe('New race');
    expect(optionsOf('Distance')).toEqual(['Marathon', 'Half marathon', '10K', '5K', 'Other', 'None']);
    expect(optionsOf('Priority')).toEqual(['A: goal race', 'B: important', 'C: training race']);
    expect(field('Name').placeholder).toBe('Berlin Marathon 2028');
    expect(field('Result (h:mm:ss)').placeholder).toBe('once raced');
    expect(banner(container)).toBeNull();
    expect(button('Save race').disabled).toBe(true);

    type('Name', 'Berlin Marathon 2028');
    expect(banner(container)).toBe('Date is required.');
    type('Race date', '27/09/2026');
    type('Result (h:mm:ss)', '3:60:00');
    expect(banner(container)).toBeNull();
    expect(atField('Result (h:mm:ss)')).toBe('Result must look like 3:08:12 (or 19:08).');
    expect(button('Save race').disabled).toBe(true);
    type('Result (h:mm:ss)', '3:8:12');
    fireEvent.click(screen.getByLabelText('Date not confirmed (TBC)'));
    expect(banner(container)).toBeNull();
    fireEvent.click(button('Save race'));
    await waitFor(() => expect(onSave).toHaveBeenCalledTimes(1));
    expect(onSave.mock.calls[0][0]).toEqual({
      id: expect.stringMatching(/^r-[0-9a-z]+$/),
      name: 'Berlin Marathon 2028',
      date: '2026-09-27',
      lane: 'run',
      distanceM: 42_195,
      priority: 'A',
      tentative: true,
      resultTimeS: 11_292,
    });
  });

  it.each([
    ['', 'Date is required.'],
    ['31/04/2027', 'Date: type a real day as dd/mm/yyyy.'],
    ['31.02.2027', 'Date: type a real day as dd/mm/yyyy.'],
    ['01/01/2150', 'Date must be from 01/01/1900 to 31/12/2099.'],
  ])('never keeps the stored date once the date reads %j, says %j at the field and saves nothing', (text, message) => {
    const { container } = render(<RaceForm today={today} race={spring} onSave={vi.fn()} onCancel={vi.fn()} />);
    type('Race date', text);
    expect(banner(container)).toBe(message);
    expect(document.getElementById(field('Race date').getAttribute('aria-describedby') ?? '')?.textContent).toBe(message);
    expect(button('Save race').disabled).toBe(true);
  });

  it('takes a two-digit year still being typed as its day once the field is left for "Save race"', async () => {
    const onSave = vi.fn();
    const { container } = render(<RaceForm today={today} race={spring} onSave={onSave} onCancel={vi.fn()} />);
    type('Race date', '11/05/27');
    // Pressable, so that the press which leaves the field is not lost on a disabled button.
    expect(banner(container)).toBeNull();
    expect(button('Save race').disabled).toBe(false);
    fireEvent.blur(field('Race date'));
    fireEvent.click(button('Save race'));
    await waitFor(() => expect(onSave).toHaveBeenCalledTimes(1));
    expect(onSave.mock.calls[0][0]).toMatchObject({ date: '2027-05-11' });
  });

  it('shows the date message for a typed date even without a name', () => {
    const { container } = render(<RaceForm today={today} race={null} onSave={vi.fn()} onCancel={vi.fn()} />);
    type('Race date', '30/02/2027');
    expect(banner(container)).toBe('Name is required. Date: type a real day as dd/mm/yyyy.');
  });

  it('joins every message with single spaces in their order', () => {
    const { container } = render(<RaceForm today={today} race={null} onSave={vi.fn()} onCancel={vi.fn()} />);
    fireEvent.change(field('Distance'), { target: { value: 'Other' } });
    type('Result (h:mm:ss)', 'soon');
    type('Name', ' ');
    expect(banner(container)).toBe('Name is required. Date is required.');
    expect(atField('Result (h:mm:ss)')).toBe('Result must look like 3:08:12 (or 19:08).');
  });

  it.each([
    ['no time', '3h08', 'Result must look like 3:08:12 (or 19:08).'],
    ['seconds past 59', '3:08:60', 'Result must look like 3:08:12 (or 19:08).'],
    ['a marathon in one second', '0:01', "Spring Marathon in 0:01 isn't a plausible result."],
    ['a marathon in 19:08', '19:08', "Spring Marathon in 19:08 isn't a plausible result."],
  ])('refuses a result of %s at its field, keeps the text, and saves nothing', (_, text, message) => {
    const onSave = vi.fn();
    const { container } = render(<RaceForm today={today} race={spring} onSave={onSave} onCancel={vi.fn()} />);
    type('Result (h:mm:ss)', text);
    expect(field('Result (h:mm:ss)').value).toBe(text);
    expect(atField('Result (h:mm:ss)')).toBe(message);
    expect(banner(container)).toBeNull();
    expect(button('Save race').disabled).toBe(true);
    fireEvent.click(button('Save race'));
    expect(onSave).not.toHaveBeenCalled();
  });

  it('refuses the result of a race moved after today at the result field, and saves it once the day is back', async () => {
    const onSave = vi.fn();
    const { container } = render(<RaceForm today={today} race={spring} onSave={onSave} onCancel={vi.fn()} />);
    type('Race date', '02/08/2027');
    expect(field('Result (h:mm:ss)').value).toBe('3:08:12');
    expect(atField('Result (h:mm:ss)')).toBe('Spring Marathon is still ahead: its result can be entered from its race day on.');
    expect(banner(container)).toBeNull();
    expect(button('Save race').disabled).toBe(true);
    type('Race date', '01/08/2027');
    expect(atField('Result (h:mm:ss)')).toBeNull();
    fireEvent.click(button('Save race'));
    await waitFor(() => expect(onSave).toHaveBeenCalledTimes(1));
    expect(onSave.mock.calls[0][0]).toMatchObject({ date: '2027-08-01', resultTimeS: 11_292 });
  });

  it('offers no running distances for a ride: a chosen preset becomes None and stays None back on foot', () => {
    render(<RaceForm today={today} race={null} onSave={vi.fn()} onCancel={vi.fn()} />);
    fireEvent.change(field('Sport'), { target: { value: 'ride' } });
    expect(field('Distance').value).toBe('None');
    expect(optionsOf('Distance')).toEqual(['Other', 'None']);
    fireEvent.change(field('Sport'), { target: { value: 'run' } });
    expect(field('Distance').value).toBe('None');
    expect(screen.queryByLabelText('km')).toBeNull();
    fireEvent.change(field('Distance'), { target: { value: 'Other' } });
    expect(field('km').value).toBe('');
  });

  it('opens a stored ride of a marathon’s metres as Other 42.195 km and saves it unchanged', async () => {
    const onSave = vi.fn();
    render(<RaceForm today={today} race={tour} onSave={onSave} onCancel={vi.fn()} />);
    expect(screen.getByRole('heading').textContent).toBe('Edit “Alpine Tour”');
    expect([field('Sport').value, field('Distance').value, field('km').value, field('Priority').value]).toEqual(['ride', 'Other', '42.195', 'C']);
    fireEvent.click(button('Save race'));
    await waitFor(() => expect(onSave).toHaveBeenCalledTimes(1));
    expect(JSON.stringify(onSave.mock.calls[0][0])).toBe(JSON.stringify(tour));
  });
});

describe('races card', () => {
  it('says so when there are no races', () => {
    render(<RacesHost plan={makePlan()} onSave={vi.fn()} onDelete={vi.fn()} />);
    expect(screen.getByText('No races yet.').className).toBe('muted');
    expect(screen.queryByRole('table')).toBeNull();
  });

  it('lists the races by date with their dates, results, sports, distances and priorities', () => {
    render(<RacesHost plan={plan} onSave={vi.fn()} onDelete={vi.fn()} />);
    const rows = screen.getAllByRole('row').map((row) => [...row.querySelectorAll('td')].slice(0, 4).map((cell) => cell.textContent));
    expect(rows).toEqual([
      ['4 Oct 2026 (TBC)', 'Autumn 10K', 'Run · 10K', 'B'],
      ['11 Apr 2027', 'Spring Marathon · 3:08:12', 'Run · Marathon', 'A'],
      ['4 Jul 2027', 'Alpine Tour', 'Ride · Marathon', 'C'],
    ]);
    expect(screen.getByText('3:08:12', { exact: false }).className).toBe('muted');
    expect(screen.getByText('A').className).toBe('prio prio-A');
    expect(screen.getByText('B').className).toBe('prio prio-B');
  });

  it('opens the race of the view’s edit id, highlights its row, and switches to a new race on "Add race"', () => {
    const onEditId = vi.fn();
    render(<RacesHost plan={plan} initialEditId="r1" onEditId={onEditId} onSave={vi.fn()} onDelete={vi.fn()} />);
    expect(screen.getByRole('heading', { level: 3 }).textContent).toBe('Edit “Spring Marathon”');
    expect(screen.getByText('Spring Marathon').closest('tr')?.className).toBe('row-selected');
    fireEvent.click(button('Add race'));
    expect(onEditId).toHaveBeenLastCalledWith(null);
    expect(screen.getByRole('heading', { level: 3 }).textContent).toBe('New race');
    expect(document.querySelector('.row-selected')).toBeNull();
    const autumnRow = screen.getByText('Autumn 10K').closest('tr') as HTMLElement;
    fireEvent.click(within(autumnRow).getByRole('button', { name: /^Edit / }));
    expect(onEditId).toHaveBeenLastCalledWith('r2');
    expect(screen.getByRole('heading', { level: 3 }).textContent).toBe('Edit “Autumn 10K”');
    fireEvent.click(button('Cancel'));
    expect(screen.queryByRole('heading', { level: 3 })).toBeNull();
  });

  it('opens a race that the view picks while a new race is being added', () => {
    const { rerender } = render(<RacesCard plan={plan} today={today} editId={null} onEditId={vi.fn()} onSave={vi.fn()} onDelete={vi.fn()} />);
    fireEvent.click(button('Add race'));
    expect(screen.getByRole('heading', { level: 3 }).textContent).toBe('New race');
    rerender(<RacesCard plan={plan} today={today} editId="r3" onEditId={vi.fn()} onSave={vi.fn()} onDelete={vi.fn()} />);
    expect(screen.getByRole('heading', { level: 3 }).textContent).toBe('Edit “Alpine Tour”');
  });

  it('closes the form only once the save has finished and was stored', async () => {
    let finish = (_stored: boolean) => {};
    const onSave = vi.fn(() => new Promise<boolean>((resolve) => (finish = resolve)));
    const onEditId = vi.fn();
    render(<RacesHost plan={plan} initialEditId="r2" onEditId={onEditId} onSave={onSave} onDelete={vi.fn()} />);
    fireEvent.change(field('Name'), { target: { value: 'Autumn 10K, again' } });
    fireEvent.click(button('Save race'));
    await waitFor(() => expect(onSave).toHaveBeenCalledWith({ ...autumn, name: 'Autumn 10K, again' }));
    expect(screen.getByRole('heading', { level: 3 })).toBeTruthy();
    // A refused save keeps the form open with what was typed.
    await act(async () => finish(false));
    expect(field('Name').value).toBe('Autumn 10K, again');
    fireEvent.click(button('Save race'));
    await waitFor(() => expect(onSave).toHaveBeenCalledTimes(2));
    await act(async () => finish(true));
    expect(screen.queryByRole('heading', { level: 3 })).toBeNull();
    expect(onEditId).toHaveBeenLastCalledWith(null);
  });

  it.each([
    ['Spring Marathon', 'Delete with its 2 goal(s)?'],
    ['Autumn 10K', 'Delete with its 1 goal(s)?'],
    ['Alpine Tour', 'Delete?'],
  ])('asks before deleting %s: "%s"', (name, question) => {
    const onDelete = vi.fn();
    render(<RacesHost plan={plan} onSave={vi.fn()} onDelete={onDelete} />);
    const row = screen.getByText(name).closest('tr') as HTMLElement;
    // Named for the row among a score of rows; each answer takes its button away and hands the focus on.
    const rowButton = (label: string) => within(row).getByRole('button', { name: `${label} ${name}` });
    rowButton('Delete').focus();
    fireEvent.click(rowButton('Delete'));
    expect(within(row).getByText(question)).toBeTruthy();
    expect(document.activeElement).toBe(rowButton('No, keep'));
    fireEvent.click(rowButton('No, keep'));
    expect(within(row).queryByText(question)).toBeNull();
    expect(document.activeElement).toBe(rowButton('Delete'));
    expect(onDelete).not.toHaveBeenCalled();
    expect(rowButton('Edit')).toBeTruthy();
  });

  it('closes the form of the race it deletes', () => {
    const onDelete = vi.fn();
    const onEditId = vi.fn();
    render(<RacesHost plan={plan} initialEditId="r1" onEditId={onEditId} onSave={vi.fn()} onDelete={onDelete} />);
    const row = screen.getByText('Spring Marathon', { selector: 'td' }).closest('tr') as HTMLElement;
    fireEvent.click(within(row).getByRole('button', { name: /^Delete / }));
    fireEvent.click(within(row).getByRole('button', { name: /^Yes, delete / }));
    expect(onDelete).toHaveBeenCalledWith('r1');
    expect(onEditId).toHaveBeenLastCalledWith(null);
    expect(screen.queryByRole('heading', { level: 3 })).toBeNull();
  });

  it('closes the form on an Escape nothing above it took, and leaves an Escape a layer above took', () => {
    const onEditId = vi.fn();
    render(<RacesHost plan={plan} initialEditId="r1" onEditId={onEditId} onSave={vi.fn()} onDelete={vi.fn()} />);
    const taken = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    taken.preventDefault();
    act(() => void document.body.dispatchEvent(taken));
    expect(screen.getByRole('heading', { level: 3 }).textContent).toBe('Edit “Spring Marathon”');
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onEditId).toHaveBeenLastCalledWith(null);
    expect(screen.queryByRole('heading', { level: 3 })).toBeNull();
  });
});

describe('goals card', () => {
  const longTerm: Goal = { kind: 'longTerm', id: 'g9', label: 'Marathon PB', distanceM: 42_195, targetTimeS: 6_600, byDate: '2028-10-01' };

  it('lists the goals in plan order with their kinds and descriptions', () => {
    const goals: Goal[] = [longTerm, raceGoal('g1', 'r1'), { kind: 'consistency', id: 'g5', label: 'Keep going', lane: 'run', minWeeklyKm: 40 }];
    render(<GoalsCard plan={{ ...plan, goals }} onSave={vi.fn()} onDelete={vi.fn()} />);
    expect(screen.getAllByRole('listitem').map((item) => item.querySelector('.goal-text')?.textContent)).toEqual([
      "Marathon PBLong-term target · 1:50:00 over 42.2 km by 1 Oct 2028 · ⚠ time and distance don't match: edit to fix",
      'Goal g1Race target · 3:00:00 at Spring Marathon',
      'Keep goingConsistency · ≥ 40 km/week running, outside recovery and taper',
    ]);
  });

  it('starts a new goal without races on the race kind, and lists what is missing once labelled', () => {
    const { container } = render(<GoalsCard plan={makePlan()} onSave={vi.fn()} onDelete={vi.fn()} />);
    expect(screen.getByText('No goals yet.')).toBeTruthy();
    fireEvent.click(button('Add goal'));
    expect(screen.getByRole('heading', { level: 3 }).textContent).toBe('New goal');
    expect(optionsOf('Type')).toEqual(['Race target', 'Long-term target', 'Consistency']);
    expect([field('Type').value, field('Race').value, optionsOf('Race')]).toEqual(['race', '', []]);
    expect(banner(container)).toBeNull();
    type('Label', 'Sub-3:00');
    expect(banner(container)).toBe('Pick a race (add one first).');
    expect(atField('Target time')).toBe('Target time must look like 3:00:00 or 19:08.');
    expect(button('Save goal').disabled).toBe(true);
  });

  it.each([
    ['a target that is no time', 'race', 'Target time', 'abc', 'Label is required.', 'Target time must look like 3:00:00 or 19:08.'],
    ['a minimum that is no km', 'consistency', 'Minimum km/week', '-5', 'Label is required.', 'Minimum km must be a number from 0.1 to 1000.'],
    ['a minimum of 0 km', 'consistency', 'Minimum km/week', '0', 'Label is required.', 'Minimum km must be a number from 0.1 to 1000.'],
  ])('answers %s before any label is typed', (_, kind, name, text, expected, fieldMessage?: string) => {
    const { container } = render(<GoalsCard plan={plan} onSave={vi.fn()} onDelete={vi.fn()} />);
    fireEvent.click(button('Add goal'));
    fireEvent.change(field('Type'), { target: { value: kind } });
    expect(banner(container)).toBeNull();
    type(name, text);
    expect(banner(container)).toBe(expected);
    if (fieldMessage !== undefined) expect(screen.getByText(fieldMessage).id).toBe(field(name).getAttribute('aria-describedby'));
  });

  it.each([
    ['no time', '3h', 'Target time must look like 3:00:00 or 19:08.'],
    ['minutes past 59', '2:60:00', 'Target time must look like 3:00:00 or 19:08.'],
    ['a marathon in half a minute', '0:30', "Spring Marathon in 0:30 isn't a plausible result."],
    ['a marathon of two and a half days', '60:00:00', "Spring Marathon in 60:00:00 isn't a plausible result."],
  ])('refuses a target of %s at its field, keeps the text, and saves nothing', (_, text, message) => {
    const onSave = vi.fn(async () => true);
    const { container } = render(<GoalsCard plan={plan} onSave={onSave} onDelete={vi.fn()} />);
    fireEvent.click(button('Add goal'));
    type('Label', 'Sub-3');
    type('Target time', text);
    expect(field('Target time').value).toBe(text);
    expect(atField('Target time')).toBe(message);
    expect(banner(container)).toBeNull();
    expect(button('Save goal').disabled).toBe(true);
    fireEvent.click(button('Save goal'));
    expect(onSave).not.toHaveBeenCalled();
  });

  it('shows the implausible VDOT as a message and a plausible one as a note, and saves a long-term goal', async () => {
    const onSave = vi.fn(async () => true);
    const { container } = render(<GoalsCard plan={plan} onSave={onSave} onDelete={vi.fn()} />);
    fireEvent.click(button('Add goal'));
    fireEvent.change(field('Type'), { target: { value: 'longTerm' } });
    expect(optionsOf('Distance')).toEqual(['Choose…', '5K', '10K', 'Half marathon', 'Marathon', 'Other distance']);
    type('Label', 'Marathon PB');
    fireEvent.change(field('Distance'), { target: { value: '42.195' } });
    type('Goal date', '01/10/2028');
    type('Target time', '1:50:00');
    expect(banner(container)).toBe(
      '1:50:00 over 42.2 km would need a VDOT of 95 (most runners are between 30 and 70): check the time or the distance.',
    );
    expect(container.querySelector('.goal-vdot-note')).toBeNull();
    type('Target time', '2:00:00');
    expect(banner(container)).toBeNull();
    expect(container.querySelector('.goal-vdot-note')?.textContent).toBe('VDOT 86.0 · about 2:00:00 for a marathon on speed alone');
    fireEvent.click(button('Save goal'));
    await waitFor(() => expect(screen.queryByRole('heading', { level: 3 })).toBeNull());
    expect(onSave).toHaveBeenCalledWith({
      kind: 'longTerm',
      id: expect.stringMatching(/^g-[0-9a-z]+$/),
      label: 'Marathon PB',
      distanceM: 42_195,
      targetTimeS: 7_200,
      byDate: '2028-10-01',
    });
  });

  it('shows the km field only for another distance and the placeholders of the distance and kind', () => {
    render(<GoalsCard plan={plan} onSave={vi.fn()} onDelete={vi.fn()} />);
    fireEvent.click(button('Add goal'));
    expect([field('Label').placeholder, field('Target time').placeholder]).toEqual(['Sub-3:00 at Valencia', '3:00:00']);
    fireEvent.change(field('Race'), { target: { value: 'r2' } });
    expect(field('Target time').placeholder).toBe('39:00');
    fireEvent.change(field('Type'), { target: { value: 'longTerm' } });
    expect(screen.queryByLabelText('Distance (km)')).toBeNull();
    fireEvent.change(field('Distance'), { target: { value: 'custom' } });
    type('Distance (km)', '15');
    expect(field('Target time').placeholder).toBe('39:00');
    fireEvent.change(field('Type'), { target: { value: 'consistency' } });
    expect(field('Label').placeholder).toBe('≥ 40 km/week running');
    expect(screen.queryByLabelText('Target time')).toBeNull();
    expect([field('Sport').value, field('Minimum km/week').value]).toEqual(['run', '40']);
  });

  it('edits a stored goal without changing its kind, and deletes after asking', () => {
    const onDelete = vi.fn();
    render(<GoalsCard plan={plan} onSave={vi.fn()} onDelete={onDelete} />);
    const first = screen.getAllByRole('listitem')[0];
    fireEvent.click(within(first).getByRole('button', { name: /^Edit / }));
    expect(first.className).toBe('row-selected');
    expect(screen.getByRole('heading', { level: 3 }).textContent).toBe('Edit “Goal g1”');
    expect((field('Type') as HTMLSelectElement).disabled).toBe(true);
    expect([field('Race').value, field('Target time').value]).toEqual(['r1', '3:00:00']);
    fireEvent.click(within(first).getByRole('button', { name: /^Delete / }));
    expect(within(first).getByText('Delete?')).toBeTruthy();
    fireEvent.click(within(first).getByRole('button', { name: /^Yes, delete / }));
    expect(onDelete).toHaveBeenCalledWith('g1');
    expect(screen.queryByRole('heading', { level: 3 })).toBeNull();
  });

  it('says when a goal’s race is gone rather than showing another race in its form', () => {
    render(<GoalsCard plan={{ ...plan, goals: [raceGoal('g7', 'gone')] }} onSave={vi.fn()} onDelete={vi.fn()} />);
    expect(screen.getByText('Race target · 3:00:00 at (deleted race)')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /^Edit / }));
    const race = field('Race') as HTMLSelectElement;
    expect([race.value, race.selectedOptions[0].textContent]).toEqual(['gone', '(deleted race)']);
  });
});

/** The cards wired to the page's real undoable actions, over the fake core, with the window's Ctrl+Z. */
function EditingHarness() {
  const [, setError] = useState('');
  const store = useAppData(commands, setError);
  const editing = usePlanEditing(store, commands, setError);
  const [editId, setEditId] = useState<string | null>(null);
  useUndoShortcut(editing.undoLast);
  const shown: Plan | null = store.data.plan;
  if (shown === null) {
    return (
      <button type="button" onClick={() => void store.reloadAll()}>
        Load
      </button>
    );
  }
  const { actions } = editing;
  return (
    <>
      <RacesCard plan={shown} today={today} editId={editId} onEditId={setEditId} onSave={actions.saveRace} onDelete={actions.deleteRace} />
      <GoalsCard plan={shown} onSave={actions.saveGoal} onDelete={actions.deleteGoal} />
    </>
  );
}

describe('deleting a race with its goals', () => {
  it('asks, removes the race and both its goals, and one Ctrl+Z brings all three back', async () => {
    const stored: Plan = { ...plan, races: [spring], goals: [raceGoal('g1', 'r1'), raceGoal('g2', 'r1')] };
    const core = installFakeCore({ plan: stored });
    render(<EditingHarness />);
    fireEvent.click(button('Load'));
    const row = (await screen.findByText('Spring Marathon', { selector: 'td' })).closest('tr') as HTMLElement;
    expect(screen.getAllByRole('listitem')).toHaveLength(2);

    fireEvent.click(within(row).getByRole('button', { name: /^Delete / }));
    expect(within(row).getByText('Delete with its 2 goal(s)?')).toBeTruthy();
    fireEvent.click(within(row).getByRole('button', { name: /^Yes, delete / }));
    await screen.findByText('No races yet.');
    expect(screen.getByText('No goals yet.')).toBeTruthy();
    // The race and its goals leave the store by separate commands: wait for all of them.
    await waitFor(() => expect([core.state.plan.races, core.state.plan.goals]).toEqual([[], []]));

    fireEvent.keyDown(window, { key: 'z', ctrlKey: true });
    await screen.findByText('Spring Marathon', { selector: 'td' });
    // The undo puts the race back before its goals, command by command.
    await waitFor(() =>
      expect(screen.queryAllByRole('listitem').map((item) => item.querySelector('.goal-text div')?.textContent)).toEqual(['Goal g1', 'Goal g2']),
    );
    await waitFor(() => expect([core.state.plan.races, core.state.plan.goals.map((goal) => goal.id)]).toEqual([[spring], ['g1', 'g2']]));
  });
});
