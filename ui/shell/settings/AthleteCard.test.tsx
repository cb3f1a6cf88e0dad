import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SettingEntry, Settings } from '../../engine/types';
import { installFakeCore } from '../../testing/fakeCore';
import { todayIso } from '../../platform/widgets/today';
import { AthleteCard } from './AthleteCard';

afterEach(() => vi.unstubAllGlobals());

function renderCard(settings: Settings = {}) {
  const core = installFakeCore({ settings: { ...settings } });
  const onSaved = vi.fn();
  const onRunSetup = vi.fn();
  const view = render(<AthleteCard settings={settings} onSaved={onSaved} onRunSetup={onRunSetup} />);
  // Each key written, alone or in a write of several, in order.
  const writes = () =>
    core.calls.flatMap(({ command, args }) =>
      command === 'set_setting' ? [[args.key, args.value]] : command === 'set_settings' ? (args.settings as SettingEntry[]).map(({ key, value }) => [key, value]) : [],
    );
  const rerender = (next: Settings) => view.rerender(<AthleteCard settings={next} onSaved={onSaved} onRunSetup={onRunSetup} />);
  return { core, onSaved, onRunSetup, writes, rerender };
}

const factorLabel = 'Running-fitness calibration factor (empty = automatic from your races and tests)';

async function fill(fields: { hrMax?: string; distance?: string; time?: string; factor?: string }) {
  const user = userEvent.setup();
  const type = async (label: string, text: string | undefined) => {
    if (text === undefined) return;
    await user.clear(screen.getByLabelText(label));
    if (text !== '') await user.type(screen.getByLabelText(label), text);
  };
  await type('Max heart rate (bpm)', fields.hrMax);
  if (fields.distance) await user.selectOptions(screen.getByLabelText('Reference distance'), fields.distance);
  await type('Reference time', fields.time);
  await type(factorLabel, fields.factor);
  return user;
}

async function fillAndSave(fields: Parameters<typeof fill>[0]) {
  const user = await fill(fields);
  await user.click(screen.getByRole('button', { name: 'Save' }));
}

const saveButton = () => screen.getByRole<HTMLButtonElement>('button', { name: 'Save' });
const timeMessage = 'Reference time must look like 19:08 or 1:28:26, or stay empty.';
const factorMessage = 'The VDOT calibration factor must be between 0.70 and 1.20, or empty.';
const hrMessage = 'Max heart rate should be a whole number from 140 to 230, or empty.';
const stored = { hr_max: '188', ref_distance: '10K', ref_time_s: '2520', ref_date: '2026-11-04', shape_factor: '0.95' };

describe('the athlete card', () => {
  it('starts from the stored settings, with the calibration open only when a factor is stored', () => {
    renderCard({ hr_max: '188', ref_distance: 'Half', ref_time_s: '5306', shape_factor: '0.95' });
    expect(screen.getByLabelText<HTMLInputElement>('Max heart rate (bpm)').value).toBe('188');
    expect(screen.getByLabelText<HTMLSelectElement>('Reference distance').value).toBe('Half');
    expect(screen.getByLabelText<HTMLInputElement>('Reference time').value).toBe('1:28:26');
    expect(screen.getByText('Advanced').closest('details')?.open).toBe(true);
    expect(saveButton().disabled).toBe(true);
  });

  it('starts from 5K and empty fields without settings, the calibration closed', () => {
    renderCard();
    expect(screen.getByLabelText<HTMLSelectElement>('Reference distance').value).toBe('5K');
    expect(screen.getByLabelText<HTMLInputElement>('Reference time').value).toBe('');
    expect(screen.getByLabelText<HTMLInputElement>('Reference time').placeholder).toBe('19:08');
    expect(screen.getByText('Advanced').closest('details')?.open).toBe(false);
  });

  it('follows newer stored settings in every field the user has not edited', async () => {
    const { rerender, writes } = renderCard({ hr_max: '180' });
    const user = await fill({ factor: '1.0' });
    rerender(stored);
    expect(screen.getByLabelText<HTMLInputElement>('Max heart rate (bpm)').value).toBe('188');
    expect(screen.getByLabelText<HTMLSelectElement>('Reference distance').value).toBe('10K');
    expect(screen.getByLabelText<HTMLInputElement>('Reference time').value).toBe('42:00');
    expect(screen.getByLabelText<HTMLInputElement>(factorLabel).value).toBe('1.0');
    await user.click(saveButton());
    expect(await screen.findByText('Saved.')).toBeTruthy();
    expect(writes()).toEqual([['shape_factor', '1.0']]);
  });

  it.each([
    ['a time that does not read', { time: '19.08' }, timeMessage],
    ['a time of nothing', { time: '0:00' }, "10K in 0:00 isn't a plausible result."],
    ['a 10K in one second', { time: '0:01' }, "10K in 0:01 isn't a plausible result."],
    ['hours typed as minutes', { distance: '5K', time: '19:08:00' }, "5K in 19:08:00 isn't a plausible result."],
    ['a stored time that turns implausible with its new distance', { distance: 'Marathon' }, "Marathon in 42:00 isn't a plausible result."],
    ['a factor out of range', { factor: '1.25' }, factorMessage],
    ['a factor that is not a number', { factor: 'abc' }, factorMessage],
    ['a maximum heart rate that is not a number', { hrMax: 'abc' }, hrMessage],
    ['a maximum heart rate with a letter O', { hrMax: '18O' }, hrMessage],
    ['a negative maximum heart rate', { hrMax: '-5' }, hrMessage],
    ['a maximum heart rate of 139', { hrMax: '139' }, hrMessage],
  ])('refuses %s at the field, with Save disabled and nothing written', async (_, fields, message) => {
    const { writes, onSaved } = renderCard(stored);
    await fill(fields);
    const shown = screen.getByText(message);
    expect(shown.classList.contains('field-message')).toBe(true);
    expect(saveButton().disabled).toBe(true);
    fireEvent.click(saveButton());
    await Promise.resolve();
    expect(writes()).toEqual([]);
    expect(onSaved).not.toHaveBeenCalled();
  });

  it.each([
    ['only the maximum heart rate', { hrMax: ' 186 ' }, [['hr_max', '186']]],
    ['an emptied maximum heart rate', { hrMax: '' }, [['hr_max', '']]],
    ['a new time with the distance shown', { time: '41:30' }, [['ref_distance', '10K'], ['ref_time_s', '2490'], ['ref_date', todayIso()]]],
    ['a new distance with the time shown', { distance: 'Half', time: '1:28:26' }, [['ref_distance', 'Half'], ['ref_time_s', '5306'], ['ref_date', todayIso()]]],
    ['an emptied time', { time: '' }, [['ref_distance', '10K'], ['ref_time_s', '']]],
    ['everything, in order', { hrMax: '192', distance: '5K', time: '19:08', factor: ' 0.7 ' }, [['hr_max', '192'], ['ref_distance', '5K'], ['ref_time_s', '1148'], ['ref_date', todayIso()], ['shape_factor', '0.7']]],
    ['an emptied factor', { factor: '' }, [['shape_factor', '']]],
  ])('saves %s and nothing else, then reloads', async (_, fields, written) => {
    const { onSaved, writes } = renderCard(stored);
    await fillAndSave(fields);
    expect(await screen.findByText('Saved.')).toBeTruthy();
    expect(writes()).toEqual(written);
    expect(onSaved).toHaveBeenCalledTimes(1);
  });

  it('writes the result with the date shown, typed or kept, and refuses a date to come or no day at the field', async () => {
    const { writes } = renderCard(stored);
    const date = screen.getByLabelText<HTMLInputElement>('Result date');
    expect(date.value).toBe('04/11/2026');
    const user = await fill({ time: '41:30' });
    await user.clear(date);
    await user.type(date, '31/02/2026');
    expect(screen.getByText('Result date: type a real day as dd/mm/yyyy.').id).toBe(date.getAttribute('aria-describedby'));
    expect(saveButton().disabled).toBe(true);
    await user.clear(date);
    await user.type(date, '01/01/2099');
    expect(screen.getByText("Result date can't be later than today.")).toBeTruthy();
    expect(saveButton().disabled).toBe(true);
    await user.clear(date);
    await user.type(date, '13/12/2026');
    await user.click(saveButton());
    expect(await screen.findByText('Saved.')).toBeTruthy();
    expect(writes()).toEqual([['ref_distance', '10K'], ['ref_time_s', '2490'], ['ref_date', '2026-12-13']]);
  });

  it('shows no date for a result stored without one, dates a new time today, and writes no date without a time', async () => {
    const { writes } = renderCard({ ref_distance: '5K', ref_time_s: '1148' });
    const date = screen.getByLabelText<HTMLInputElement>('Result date');
    expect(date.value).toBe('');
    await fill({ time: '18:30' });
    const [year, month, day] = todayIso().split('-');
    expect(date.value).toBe(`${day}/${month}/${year}`);
    await fillAndSave({ time: '' });
    expect(await screen.findByText('Saved.')).toBeTruthy();
    expect(writes()).toEqual([['ref_distance', '5K'], ['ref_time_s', '']]);
  });

  it('writes no date without a time, and still says why a typed date stands for no day', async () => {
    const { writes } = renderCard({ hr_max: '188' });
    const user = userEvent.setup();
    const date = screen.getByLabelText<HTMLInputElement>('Result date');
    await user.type(date, '01/12/2026');
    expect(saveButton().disabled).toBe(true);
    await user.clear(date);
    await user.type(date, '31/02/2026');
    expect(screen.getByText('Result date: type a real day as dd/mm/yyyy.').id).toBe(date.getAttribute('aria-describedby'));
    expect(saveButton().disabled).toBe(true);
    fireEvent.click(saveButton());
    expect(writes()).toEqual([]);
  });

  it('says of a stored implausible reference result that no view uses it, and still saves other fields', async () => {
    const { writes } = renderCard({ ref_distance: '5K', ref_time_s: '68880' });
    const note = "5K in 19:08:00 isn't a plausible result. Every view uses the starting estimate until you correct it.";
    expect(screen.getByText(note)).toBeTruthy();
    expect(screen.getByLabelText('Reference time').getAttribute('aria-invalid')).toBe('true');
    await fill({ hrMax: '186' });
    await userEvent.setup().click(saveButton());
    await waitFor(() => expect(writes()).toEqual([['hr_max', '186']]));
    await fill({ time: '19:08' });
    expect(screen.queryByText(note)).toBeNull();
  });

  it('shows a saved time in its written form, with nothing left to save', async () => {
    const { rerender, writes } = renderCard(stored);
    const user = await fill({ distance: '5K', time: '19:8' });
    await user.click(saveButton());
    expect(await screen.findByText('Saved.')).toBeTruthy();
    expect(writes()).toEqual([['ref_distance', '5K'], ['ref_time_s', '1148'], ['ref_date', todayIso()]]);
    rerender({ ...stored, ref_distance: '5K', ref_time_s: '1148', ref_date: todayIso() });
    expect(screen.getByLabelText<HTMLInputElement>('Reference time').value).toBe('19:08');
    expect(saveButton().disabled).toBe(true);
  });

  it('has nothing to save when the edits are typed back to the stored values', async () => {
    renderCard(stored);
    await fill({ hrMax: '190' });
    expect(saveButton().disabled).toBe(false);
    await fill({ hrMax: '188' });
    expect(saveButton().disabled).toBe(true);
  });

  it('stores none of the edits when the store refuses the save, and shows its text', async () => {
    const { core, onSaved } = renderCard(stored);
    core.fail('set_settings', 'database is locked');
    await fillAndSave({ hrMax: '186', time: '41:30' });
    expect(await screen.findByText('database is locked')).toBeTruthy();
    expect(core.state.settings).toEqual(stored);
    expect(onSaved).not.toHaveBeenCalled();
    expect(saveButton().disabled).toBe(false);
  });

  it('hands the focus from Save, disabled by its press, back to the first field', async () => {
    const { onSaved } = renderCard();
    await fill({ hrMax: '186' });
    saveButton().focus();
    fireEvent.click(saveButton());
    await waitFor(() => expect(onSaved).toHaveBeenCalled());
    expect(document.activeElement).toBe(screen.getByLabelText('Max heart rate (bpm)'));
  });

  it('runs the setup again by marking onboarding as due and opening it, also when it already is', async () => {
    const { onSaved, onRunSetup, writes } = renderCard({ onboarded: 'again' });
    fireEvent.click(screen.getByRole('button', { name: 'Run the setup again' }));
    await waitFor(() => expect(onRunSetup).toHaveBeenCalled());
    expect(onSaved).toHaveBeenCalled();
    expect(writes()).toEqual([['onboarded', 'again']]);
  });
});

describe('strength sessions', () => {
  it.each([
    [{}, 'None'],
    [{ legacy_defaults_saved: '1' }, '2'],
    [{ gym_per_week: '1.4' }, '1'],
  ])('shows %o as %s and writes a press', async (settings, active) => {
    const { onSaved, writes } = renderCard(settings);
    const group = screen.getByRole('group', { name: 'Strength sessions per week' });
    expect(group.querySelector('[aria-pressed="true"]')?.textContent).toBe(active);
    fireEvent.click(screen.getByRole('button', { name: '1' }));
    await waitFor(() => expect(onSaved).toHaveBeenCalled());
    expect(writes()).toEqual([['gym_per_week', '1']]);
  });
});
