import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { deriveTraining } from '../../engine/model/trainingModel';
import { daysBetween } from '../../engine/dates/dates';
import type { FitnessTest, Plan, Race } from '../../engine/types';
import { FitnessCard, type FitnessCardProps } from './FitnessCard';
import { nextTest, predictionPoints, racesAwaitingResult, type TestEntry, testEntryCheck, testFromEntry } from './fitnessCardModel';
import { referenceResult } from '../../engine/model/fitness';
import { MarathonPredictionChart } from './MarathonPredictionChart';
import { dateSpan, formatHoursMinutes, monthTicks, timeScale, timeTicks } from './predictionScale';

const today = '2026-11-04';
const entry = (fields: Partial<TestEntry>): TestEntry => ({ date: today, km: '7.67', minutes: '30', hr: '', notes: '', ...fields });
const race = (fields: Partial<Race>): Race => ({ id: 'r1', name: 'Autumn Half', date: today, lane: 'run', distanceM: 21_097.5, priority: 'A', ...fields });
const emptyPlan: Plan = { races: [], goals: [], blocks: [], commute: { kmPerWeek: 0, exceptions: {} } };

describe('test entry', () => {
  it.each([
    ['7.67 km in 30′ (4.26 m/s)', entry({}), true],
    ['3 km in 40′ (1.25 m/s)', entry({ km: '3', minutes: '40' }), false],
    ['13 km in 30′ (7.2 m/s)', entry({ km: '13' }), false],
    ['a heart rate of 79', entry({ hr: '79' }), false],
    ['a heart rate of 230', entry({ hr: '230' }), true],
    ['no distance', entry({ km: '' }), false],
    ['zero minutes', entry({ minutes: '0' }), false],
    ['a half-typed date', entry({ date: '2026-11-4' }), false],
    ['a date the store does not keep', entry({ date: '1899-12-31' }), false],
    ['a heart rate with a typo', entry({ hr: '16O' }), false],
    ['a distance with a decimal comma', entry({ km: '7,3' }), false],
  ])('%s is valid: %s', (_name, typed, valid) => {
    expect(testEntryCheck(typed).valid).toBe(valid);
  });

  it.each([
    [{ km: '7,3' }, { km: 'Distance (km) must be a number from 0.1 to 100, with at most 3 decimals.', minutes: null, hr: null }],
    [{ km: '150' }, { km: 'Distance (km) must be a number from 0.1 to 100, with at most 3 decimals.', minutes: null, hr: null }],
    // Whole metres are stored: a fourth decimal would be rounded away.
    [{ km: '7.6789' }, { km: 'Distance (km) must be a number from 0.1 to 100, with at most 3 decimals.', minutes: null, hr: null }],
    [{ km: '' }, { km: null, minutes: null, hr: null }],
    [{ minutes: '' }, { km: null, minutes: 'All-out minutes must be a number from 1 to 600.', hr: null }],
    [{ minutes: '0.5' }, { km: null, minutes: 'All-out minutes must be a number from 1 to 600.', hr: null }],
    [{ hr: '16O' }, { km: null, minutes: null, hr: 'Avg HR must be a number from 80 to 230.' }],
    [{ hr: '79' }, { km: null, minutes: null, hr: 'Avg HR must be a number from 80 to 230.' }],
    [{ hr: '231' }, { km: null, minutes: null, hr: 'Avg HR must be a number from 80 to 230.' }],
    [{ hr: '80', minutes: '1', km: '0.1' }, { km: null, minutes: null, hr: null }],
  ])('refuses the numbers of %j at their fields', (typed, problems) => {
    expect(testEntryCheck(entry(typed)).problems).toEqual(problems);
  });

  it('saves only the members that were entered, in whole metres and seconds', () => {
    expect(testFromEntry(entry({ km: '7.675' }), 't1')).toEqual({ id: 't1', date: today, distanceM: 7675, durationS: 1800 });
    const full = testFromEntry(entry({ hr: '168', notes: ' Track, windy ', minutes: '40' }), 't2');
    expect(full).toEqual({ id: 't2', date: today, distanceM: 7670, durationS: 2400, avgHrLast20: 168, notes: 'Track, windy' });
  });
});

describe('race result prompts', () => {
  it('asks for run races of the last 30 days without a result, never for rides', () => {
    const races = [
      race({ id: 'a', date: '2026-10-05' }),
      race({ id: 'b', date: '2026-10-04' }),
      race({ id: 'c', date: today, lane: 'ride', distanceM: 100_000 }),
      race({ id: 'd', date: '2026-11-05' }),
      race({ id: 'e', date: '2026-10-20', resultTimeS: 5400 }),
      race({ id: 'f', date: '2026-10-20', distanceM: null }),
    ];
    expect(racesAwaitingResult(races, today).map((r) => r.id)).toEqual(['a']);
  });

  it('saves the parsed finish time with the race, and shows it again as typed when the store refuses it', async () => {
    const onSaveRace = vi.fn(async () => false);
    const prompted = race({ date: '2026-10-30' });
    const view = render(<FitnessCard {...cardProps({ races: [prompted], onSaveRace })} />);
    const save = screen.getByRole('button', { name: 'Save result' });
    expect(save).toHaveProperty('disabled', true);
    fireEvent.change(screen.getByLabelText('Autumn Half finish time'), { target: { value: '1:35:00' } });
    await act(async () => fireEvent.click(save));
    expect(onSaveRace).toHaveBeenCalledWith({ ...prompted, resultTimeS: 5700 });
    // The race leaves the prompts while its save runs, and comes back once refused.
    view.rerender(<FitnessCard {...cardProps({ races: [{ ...prompted, resultTimeS: 5700 }], onSaveRace })} />);
    view.rerender(<FitnessCard {...cardProps({ races: [prompted], onSaveRace })} />);
    expect((screen.getByLabelText('Autumn Half finish time') as HTMLInputElement).value).toBe('1:35:00');
  });

  it('hands the focus on to what follows the prompts when a stored result takes its prompt away', async () => {
    const onSaveRace = vi.fn(async () => true);
    const prompted = race({ date: '2026-10-30' });
    const view = render(<FitnessCard {...cardProps({ races: [prompted], onSaveRace })} />);
    fireEvent.change(screen.getByLabelText('Autumn Half finish time'), { target: { value: '1:35:00' } });
    const save = screen.getByRole('button', { name: 'Save result' });
    save.focus();
    await act(async () => fireEvent.click(save));
    view.rerender(<FitnessCard {...cardProps({ races: [{ ...prompted, resultTimeS: 5700 }], onSaveRace })} />);
    expect(screen.queryByRole('button', { name: 'Save result' })).toBeNull();
    expect(document.activeElement?.closest('.tiles')).toBeTruthy();
  });

  it.each([
    ['text that is no time', 'abc', 'Result must look like 3:08:12 (or 19:08).'],
    ['a negative time', '-1:35:00', 'Result must look like 3:08:12 (or 19:08).'],
    ['a time outside the store bounds', '1:00', "Autumn Half in 1:00 isn't a plausible result."],
  ])('refuses %s at the field with a message', (_name, typed, message) => {
    render(<FitnessCard {...cardProps({ races: [race({ date: '2026-10-30' })] })} />);
    const field = screen.getByLabelText('Autumn Half finish time');
    fireEvent.change(field, { target: { value: typed } });
    expect(screen.getByRole('button', { name: 'Save result' })).toHaveProperty('disabled', true);
    expect(field.getAttribute('aria-invalid')).toBe('true');
    expect(document.getElementById(field.getAttribute('aria-describedby') ?? '')?.textContent).toBe(message);
  });

  it('shows no message while the field is empty', () => {
    render(<FitnessCard {...cardProps({ races: [race({ date: '2026-10-30' })] })} />);
    expect(screen.getByLabelText('Autumn Half finish time').getAttribute('aria-invalid')).toBeNull();
  });
});

describe('prediction chart points', () => {
  const firstTest: FitnessTest = { id: 't1', date: '2026-10-01', distanceM: 7600, durationS: 1800 };

  // Drawn, the starting estimate's stand-in date stretched the chart from 2000 to today, labelled "Feb 00".
  it('leave the starting estimate out: after the first test there is one point and no chart', () => {
    expect(predictionPoints([firstTest], referenceResult({}), []).map((point) => point.date)).toEqual(['2026-10-01']);
  });

  it('keep a reference result of the settings', () => {
    const reference = referenceResult({ ref_time_s: '2880', ref_distance: '10K', ref_date: '2026-06-01' });
    expect(predictionPoints([firstTest], reference, []).map((point) => point.date)).toEqual(['2026-06-01', '2026-10-01']);
  });
});

describe('prediction chart scale', () => {
  it.each([
    [[11_100, 11_160], ['2:55', '3:00', '3:05', '3:10']],
    [[11_100, 11_250], ['3:00', '3:05', '3:10', '3:15']],
    [[10_800, 13_200], ['2:55', '3:05', '3:15', '3:25', '3:35', '3:45']],
  ])('predictions %j are ticked %j', (seconds, labels) => {
    expect(timeTicks(timeScale(seconds)).map(formatHoursMinutes)).toEqual(labels);
  });

  it('labels months from the one after the first point, sparser over long spans', () => {
    expect(monthTicks(dateSpan('2026-01-15', '2026-04-20', null)).map((t) => t.label)).toEqual(['Feb 26', 'Mar 26', 'Apr 26']);
    expect(monthTicks(dateSpan('2024-11-20', '2026-05-01', null)).map((t) => t.label)).toEqual([
      'Dec 24', 'Apr 25', 'Aug 25', 'Dec 25', 'Apr 26',
    ]);
    expect(dateSpan('2026-01-01', '2026-01-03', null).end).toBe('2026-01-15');
    // Within one month there is no first of a month to mark: the first day is written instead.
    expect(monthTicks(dateSpan('2026-10-02', '2026-10-20', null))).toEqual([{ date: '2026-10-02', label: '2 Oct 26' }]);
  });

  it.each([
    ['ten years of tests', '2017-05-10', '2026-11-20', null, ['Jun 17', 'May 19', 'Apr 21', 'Mar 23', 'Feb 25']],
    ['a goal six years after the last test', '2018-03-01', '2020-03-01', '2026-04-12', ['Apr 18', 'Dec 19', 'Aug 21', 'Apr 23', 'Dec 24']],
  ])('labels the whole axis of %s, not only its first five years', (_, first, last, goalDate, labels) => {
    const span = dateSpan(first, last, goalDate);
    const ticks = monthTicks(span);
    expect(ticks.map((t) => t.label)).toEqual(labels);
    // The last label is less than one spacing from the end of the axis.
    expect(daysBetween(ticks[ticks.length - 1].date, span.end)).toBeLessThan(daysBetween(ticks[0].date, ticks[1].date));
  });

  it('draws the tick labels of the worked examples', () => {
    const points = [
      { date: '2026-09-01', seconds: 11_100, vdot: 51, label: 'a' },
      { date: '2026-10-01', seconds: 11_160, vdot: 50.8, label: 'b' },
    ];
    const { container } = render(<MarathonPredictionChart points={points} goal={null} />);
    const labels = [...container.querySelectorAll('text.tick-label')].map((t) => t.textContent);
    expect(labels).toEqual(['2:55', '3:00', '3:05', '3:10', 'Oct 26']);
  });
});

function cardProps(fields: Partial<FitnessCardProps> = {}, tests: FitnessTest[] = []): FitnessCardProps {
  return {
    training: deriveTraining(emptyPlan, [], tests, {}, today),
    tests,
    goal: null,
    today,
    onSaveTest: vi.fn(),
    onDeleteTest: vi.fn(),
    races: [],
    onSaveRace: vi.fn(async () => true),
    ...fields,
  };
}

describe('fitness card', () => {
  it('warns about the starting estimate and finds no next test without test weeks', () => {
    render(<FitnessCard {...cardProps()} />);
    expect(screen.getByText(/Paces come from a cautious starting estimate/)).toBeTruthy();
    expect(screen.getByText('no running block planned')).toBeTruthy();
    expect(screen.getByText('The trend appears after your first fitness test. Until then, paces come from the starting estimate.')).toBeTruthy();
  });

  it('with a reference result of the settings, names it as the source of the paces', () => {
    const settings = { ref_distance: '10K', ref_time_s: '2700', ref_date: '2026-09-01' };
    render(<FitnessCard {...cardProps({ training: deriveTraining(emptyPlan, [], [], settings, today) })} />);
    expect(screen.queryByText(/cautious starting estimate/)).toBeNull();
    expect(screen.getByText(/Paces from VDOT \d+\.\d, your 10K reference result \(no test yet\)$/)).toBeTruthy();
    expect(screen.getByText('The trend appears after your first fitness test. Until then, paces come from the reference result.')).toBeTruthy();
  });

  it('names a reference result newer than the tests by its date, not as the stand-in for a test', () => {
    const tests = [{ id: 't1', date: '2026-09-10', distanceM: 7000, durationS: 1800 }];
    const settings = { ref_distance: '5K', ref_time_s: '1140', ref_date: '2026-10-01' };
    render(<FitnessCard {...cardProps({ training: deriveTraining(emptyPlan, [], tests, settings, today) }, tests)} />);
    expect(screen.getByText(/Paces from VDOT \d+\.\d, your 5K reference result \(1 Oct 2026\)$/)).toBeTruthy();
  });

  // The starting estimate is no point of the chart, so after the first test the chart still waits.
  it('after the first test, waits for the next one and names the test that sets the paces', () => {
    render(<FitnessCard {...cardProps({}, [{ id: 't1', date: '2026-10-15', distanceM: 7670, durationS: 1800 }])} />);
    expect(screen.queryByText(/after your first fitness test/)).toBeNull();
    expect(
      screen.getByText(
        'The trend appears after your next fitness test or race result. Until then, paces come from your 30′ test: 7.67 km on 15 Oct 2026.',
      ),
    ).toBeTruthy();
  });

  it('names the test that sets the paces and marks a test of other than 30′', () => {
    const tests = [
      { id: 't1', date: '2026-09-10', distanceM: 9000, durationS: 2400 },
      { id: 't2', date: '2026-10-15', distanceM: 7670, durationS: 1800, avgHrLast20: 171 },
    ];
    render(<FitnessCard {...cardProps({}, tests)} />);
    expect(screen.getByText(/Paces from VDOT \d+\.\d, your 30′ test: 7\.67 km on 15 Oct 2026/)).toBeTruthy();
    expect(screen.getByText('9.00 km / 40′')).toBeTruthy();
    expect(screen.getByRole('img', { name: 'Predicted marathon time over time' })).toBeTruthy();
  });

  it('deletes a test only once confirmed', () => {
    const onDeleteTest = vi.fn();
    render(<FitnessCard {...cardProps({ onDeleteTest }, [{ id: 't1', date: '2026-10-15', distanceM: 7670, durationS: 1800 }])} />);
    const row = screen.getByText('15 Oct 2026').closest('tr') as HTMLElement;
    fireEvent.click(within(row).getByRole('button', { name: 'Delete' }));
    fireEvent.click(within(row).getByRole('button', { name: 'Keep' }));
    expect(onDeleteTest).not.toHaveBeenCalled();
    fireEvent.click(within(row).getByRole('button', { name: 'Delete' }));
    fireEvent.click(within(row).getByRole('button', { name: 'Delete' }));
    expect(onDeleteTest).toHaveBeenCalledWith('t1');
  });

  it('saves a typed test and keeps date and minutes', async () => {
    const onSaveTest = vi.fn(async (_test: FitnessTest) => true);
    render(<FitnessCard {...cardProps({ onSaveTest })} />);
    const km = screen.getByPlaceholderText('7.67');
    fireEvent.change(km, { target: { value: '13' } });
    expect(screen.getByText('Check the values (speed and HR must be plausible).')).toBeTruthy();
    fireEvent.change(km, { target: { value: '7.67' } });
    expect(screen.getByText(/^VDOT \d+\.\d → marathon \d:\d\d:\d\d$/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Save test' }));
    expect(onSaveTest.mock.calls[0][0]).toMatchObject({ date: today, distanceM: 7670, durationS: 1800 });
    expect(Object.keys(onSaveTest.mock.calls[0][0]).sort()).toEqual(['date', 'distanceM', 'durationS', 'id']);
    // The save answers later: the distance is cleared once it has, and the minutes are kept.
    await waitFor(() => expect((km as HTMLInputElement).value).toBe(''));
    expect(screen.getByDisplayValue('30')).toBeTruthy();
  });

  it('says why a typed heart rate is refused, keeps Save disabled, and keeps the values of a refused save', async () => {
    const onSaveTest = vi.fn(async (_test: FitnessTest) => false);
    render(<FitnessCard {...cardProps({ onSaveTest })} />);
    const km = screen.getByPlaceholderText('7.67') as HTMLInputElement;
    const hr = screen.getByRole('textbox', { name: 'Avg HR, last 20′ (optional)' }) as HTMLInputElement;
    fireEvent.change(km, { target: { value: '7.2' } });
    fireEvent.change(hr, { target: { value: '16O' } });
    expect(screen.getByText('Avg HR must be a number from 80 to 230.')).toBeTruthy();
    const save = screen.getByRole('button', { name: 'Save test' }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.change(hr, { target: { value: '160' } });
    fireEvent.click(save);
    await waitFor(() => expect(onSaveTest).toHaveBeenCalledTimes(1));
    expect(onSaveTest.mock.calls[0][0]).toMatchObject({ distanceM: 7200, avgHrLast20: 160 });
    await waitFor(() => expect(save.disabled).toBe(false));
    expect([km.value, hr.value]).toEqual(['7.2', '160']);
  });

  it.each([
    ['29/02/2025', 'Test date: type a real day as dd/mm/yyyy.'],
    ['05/11/2026', "Test date can't be later than today."],
    ['', 'Test date is required.'],
    ['01/01/1899', 'Test date must be from 01/01/1900 to 31/12/2099.'],
  ])('keeps "Save test" disabled while the date reads %j, and says why', (text, message) => {
    const onSaveTest = vi.fn(async (_test: FitnessTest) => true);
    render(<FitnessCard {...cardProps({ onSaveTest })} />);
    fireEvent.change(screen.getByPlaceholderText('7.67'), { target: { value: '7.67' } });
    fireEvent.change(screen.getByRole('textbox', { name: 'Test date' }), { target: { value: text } });
    expect(screen.getByText(message).id).toBe(screen.getByRole('textbox', { name: 'Test date' }).getAttribute('aria-describedby'));
    expect(screen.queryByText('Check the values (speed and HR must be plausible).')).toBeNull();
    const save = screen.getByRole('button', { name: 'Save test' }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.change(screen.getByRole('textbox', { name: 'Test date' }), { target: { value: '03/11/2026' } });
    expect(screen.queryByText(message)).toBeNull();
    fireEvent.click(save);
    expect(onSaveTest.mock.calls[0][0]).toMatchObject({ date: '2026-11-03' });
  });

  it('counts the weeks to the next test Thursday', () => {
    expect(nextTest(new Set(['2026-10-26', '2026-11-16']), today)).toEqual({ thursday: '2026-11-19', weeks: 2 });
    expect(nextTest(new Set(['2026-11-02']), today)).toEqual({ thursday: '2026-11-05', weeks: 0 });
  });
});
