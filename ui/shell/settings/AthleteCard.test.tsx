import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Settings } from '../../engine/types';
import { installFakeCore } from '../fakeCore';
import { AthleteCard } from './AthleteCard';

afterEach(() => vi.unstubAllGlobals());

function renderCard(settings: Settings = {}) {
  const core = installFakeCore({ settings: { ...settings } });
  const onSaved = vi.fn();
  render(<AthleteCard settings={settings} onSaved={onSaved} />);
  const writes = () => core.calls.filter((call) => call.command === 'set_setting').map((call) => [call.args.key, call.args.value]);
  return { core, onSaved, writes };
}

async function fillAndSave(fields: { hrMax?: string; distance?: string; time?: string; factor?: string }) {
  const user = userEvent.setup();
  const type = async (label: string, text: string | undefined) => {
    if (text === undefined) return;
    await user.clear(screen.getByLabelText(label));
    if (text !== '') await user.type(screen.getByLabelText(label), text);
  };
  await type('Max heart rate (bpm)', fields.hrMax);
  if (fields.distance) await user.selectOptions(screen.getByLabelText('Reference distance'), fields.distance);
  await type('Reference time', fields.time);
  await type('Running-fitness calibration factor (empty = automatic from your races and tests)', fields.factor);
  await user.click(screen.getByRole('button', { name: 'Save' }));
}

const timeMessage = 'Reference time must look like 19:08 or 1:28:26, or stay empty.';
const factorMessage = 'The VDOT calibration factor must be between 0.70 and 1.20, or empty.';

describe('the athlete card', () => {
  it('starts from the stored settings, with the calibration open only when a factor is stored', () => {
    renderCard({ hr_max: '188', ref_distance: 'Half', ref_time_s: '5306', shape_factor: '0.95' });
    expect(screen.getByLabelText<HTMLInputElement>('Max heart rate (bpm)').value).toBe('188');
    expect(screen.getByLabelText<HTMLSelectElement>('Reference distance').value).toBe('Half');
    expect(screen.getByLabelText<HTMLInputElement>('Reference time').value).toBe('1:28:26');
    expect(screen.getByText('Advanced').closest('details')?.open).toBe(true);
  });

  it('starts from 5K and empty fields without settings, the calibration closed', () => {
    renderCard();
    expect(screen.getByLabelText<HTMLSelectElement>('Reference distance').value).toBe('5K');
    expect(screen.getByLabelText<HTMLInputElement>('Reference time').value).toBe('');
    expect(screen.getByLabelText<HTMLInputElement>('Reference time').placeholder).toBe('19:08');
    expect(screen.getByText('Advanced').closest('details')?.open).toBe(false);
  });

  it.each([
    {
      name: 'a time that does not read writes nothing',
      fields: { hrMax: '188', time: '19.08', factor: '1.0' },
      message: timeMessage,
      written: [],
    },
    {
      name: 'a refused factor leaves the three keys before it written',
      fields: { hrMax: ' 188 ', distance: '10K', time: '41:30', factor: '1.25' },
      message: factorMessage,
      written: [['hr_max', '188'], ['ref_distance', '10K'], ['ref_time_s', '2490']],
    },
    {
      name: 'a factor that is not a number is refused alike',
      fields: { time: '19:08', factor: 'abc' },
      message: factorMessage,
      written: [['hr_max', ''], ['ref_distance', '5K'], ['ref_time_s', '1148']],
    },
  ])('$name', async ({ fields, message, written }) => {
    const { onSaved, writes } = renderCard();
    await fillAndSave(fields);
    expect(await screen.findByText(message)).toBeTruthy();
    expect(writes()).toEqual(written);
    expect(onSaved).not.toHaveBeenCalled();
  });

  it.each([
    [{ time: '', factor: '' }, [['hr_max', ''], ['ref_distance', '5K'], ['ref_time_s', ''], ['shape_factor', '']]],
    [{ hrMax: '192', time: '1:28:26', factor: ' 0.7 ' }, [['hr_max', '192'], ['ref_distance', '5K'], ['ref_time_s', '5306'], ['shape_factor', '0.7']]],
    [{ time: '75:00', factor: '1.2' }, [['hr_max', ''], ['ref_distance', '5K'], ['ref_time_s', '4500'], ['shape_factor', '1.2']]],
  ])('saves %o in order and reloads', async (fields, written) => {
    const { onSaved, writes } = renderCard();
    await fillAndSave(fields);
    expect(await screen.findByText('Saved.')).toBeTruthy();
    expect(writes()).toEqual(written);
    expect(onSaved).toHaveBeenCalledTimes(1);
  });

  it('stops at a failing write and shows its text', async () => {
    const { core, onSaved, writes } = renderCard();
    core.answerWith('set_setting', (args) => {
      if (args.key === 'ref_distance') throw 'database is locked';
      return null;
    });
    await fillAndSave({ time: '19:08' });
    expect(await screen.findByText('database is locked')).toBeTruthy();
    expect(writes().map(([key]) => key)).toEqual(['hr_max', 'ref_distance']);
    expect(onSaved).not.toHaveBeenCalled();
  });

  it('runs the setup again by marking onboarding as due', async () => {
    const { onSaved, writes } = renderCard();
    fireEvent.click(screen.getByRole('button', { name: 'Run the setup again' }));
    await waitFor(() => expect(onSaved).toHaveBeenCalled());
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
