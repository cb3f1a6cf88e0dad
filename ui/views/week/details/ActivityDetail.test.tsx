import { fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeActivity } from '../../../engine/activities/activityFixtures';
import { run } from '../../../engine/checks/sessionFixtures';
import { buildFit, fitStart, type FitLapSpec, type FitSample } from '../../../engine/files/fixtures/fitBuilder';
import type { Activity } from '../../../engine/activities/activity';
import type { Session } from '../../../engine/types';
import { installFakeCore } from '../../../testing/fakeCore';
import { ActivityDetail } from './ActivityDetail';

afterEach(() => vi.unstubAllGlobals());

/** A 1 Hz run at 3 m/s over `metres`, with heart rate, cut into laps of the given lengths. */
function runFile(metres: number, lapMetres: readonly number[]): Uint8Array {
  const seconds = Math.ceil(metres / 3);
  const samples: FitSample[] = Array.from({ length: seconds + 1 }, (_, t) => ({ t, distanceM: Math.min(metres, 3 * t), hr: 150, altitudeM: 100 }));
  let start = 0;
  const laps: FitLapSpec[] = lapMetres.map((distanceM) => {
    const lap = { startT: start / 3, distanceM, timerS: distanceM / 3, avgHr: 150 };
    start += distanceM;
    return lap;
  });
  return buildFit({ start: fitStart, samples, laps, sport: 'running' });
}

const files: Record<string, Uint8Array> = {
  'garmin:short': runFile(1100, [400, 400, 300]),
  'garmin:long': runFile(3300, [1100, 1100, 1100]),
};

const activity = (id: string, fields: Partial<Activity> = {}) =>
  makeActivity({ id, name: `Run ${id}`, distanceM: id === 'garmin:short' ? 1100 : 3300, movingTimeS: 1100, source: 'garmin', ...fields });

function show(shown: Activity, { hasFile = true, planned = null as Session | null } = {}) {
  const props = { planned, vdot: 50, hasFile, onOpenPlanned: () => {}, onClose: () => {} };
  const view = render(<ActivityDetail activity={shown} {...props} />);
  return { ...view, showNext: (next: Activity) => view.rerender(<ActivityDetail activity={next} {...props} />) };
}

function fakeFiles() {
  const core = installFakeCore();
  core.answerWith('read_activity_file', (args) => {
    const bytes = files[args.id as string];
    if (!bytes) throw 'no stored file';
    return bytes;
  });
  return core;
}

describe('ActivityDetail: the file', () => {
  it('says the file is being read until it is in, then shows what it holds', async () => {
    const core = fakeFiles();
    const held = core.hold('read_activity_file');
    show(activity('garmin:long'));
    expect(screen.getByText('Reading the activity file…')).toBeTruthy();
    await held.reached;
    held.release();
    expect(await screen.findByRole('img', { name: 'Pace and heart rate over distance' })).toBeTruthy();
    expect(screen.queryByText('Reading the activity file…')).toBeNull();
    expect(core.calls.filter((call) => call.command === 'read_activity_file').map((call) => call.args)).toEqual([{ id: 'garmin:long' }]);
  });

  it.each([
    ['the core cannot read it', (core: ReturnType<typeof fakeFiles>) => core.fail('read_activity_file', 'file is missing'), 'file is missing'],
    ['it is no activity file', (core: ReturnType<typeof fakeFiles>) => core.answerWith('read_activity_file', () => new Uint8Array([1, 2, 3])), 'not a FIT, GPX or TCX file'],
    // The first samples of a file cut short still decode; the card shows the damage rather than a run that stops.
    [
      'it was cut to 200 bytes',
      (core: ReturnType<typeof fakeFiles>) => core.answerWith('read_activity_file', () => files['garmin:long'].slice(0, 200)),
      /^unreadable FIT file: .+/,
    ],
    [
      'it is a TCX file cut short',
      (core: ReturnType<typeof fakeFiles>) =>
        core.answerWith('read_activity_file', () => Array.from(new TextEncoder().encode('<TrainingCenterDatabase><Activities><Activity Sport="Running"><Lap>'))),
      'the file is cut short: its TCX document does not close',
    ],
  ])('shows a failure when %s, and keeps the totals', async (_name, breakIt, text: string | RegExp) => {
    breakIt(fakeFiles());
    show(activity('garmin:long'));
    const failure = (shown: string) => {
      const reason = /^The activity file couldn't be read \((.*)\)\.$/.exec(shown)?.[1];
      return reason !== undefined && (typeof text === 'string' ? reason === text : text.test(reason));
    };
    expect(await screen.findByText((_content, element) => element?.tagName === 'P' && failure(element.textContent ?? ''))).toBeTruthy();
    expect(screen.getByText('Moving time')).toBeTruthy();
    expect(screen.queryByText('Reading the activity file…')).toBeNull();
  });

  it('reads nothing without a stored file and says only the totals are known', () => {
    const core = fakeFiles();
    show(activity('garmin:long'), { hasFile: false });
    expect(
      screen.getByText(
        'No activity file for this one: only its totals are known (Garmin files are fetched for the last 24 months of runs and rides).',
      ),
    ).toBeTruthy();
    expect(core.commands()).not.toContain('read_activity_file');
  });

  it('drops the late answer for the activity shown before', async () => {
    const core = fakeFiles();
    const first = core.hold('read_activity_file');
    const { showNext } = show(activity('garmin:short'));
    await first.reached;
    showNext(activity('garmin:long'));
    expect(await screen.findByText('Km splits', { selector: '.section-title' })).toBeTruthy();
    first.release();
    // The first run's answer (1.1 km, three laps) would replace the splits by its laps.
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.getByText('Km splits', { selector: '.section-title' })).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Run garmin:long' })).toBeTruthy();
  });
});

describe('ActivityDetail: a run of a few seconds', () => {
  it('draws no run chart and no zone table: there is no line and no zone with a row', async () => {
    const core = fakeFiles();
    core.answerWith('read_activity_file', () => runFile(21, [21]));
    show(activity('garmin:seconds', { distanceM: 21, movingTimeS: 7 }));
    await waitForFileRead();
    expect(screen.queryByRole('img', { name: 'Pace and heart rate over distance' })).toBeNull();
    expect(screen.queryByText('Time per pace zone')).toBeNull();
    expect(screen.queryByRole('table')).toBeNull();
    expect(screen.getByText('Moving time')).toBeTruthy();
  });
});

async function waitForFileRead() {
  await vi.waitFor(() => expect(screen.queryByText('Reading the activity file…')).toBeNull());
}

describe('ActivityDetail: splits and laps', () => {
  const table = () => screen.getAllByRole('table').at(-1) as HTMLElement;
  const headers = () => within(table()).getAllByRole('columnheader').map((cell) => cell.textContent);

  it('shows the laps of a 1.1 km run, without a climb column or a switch, though the mode is splits', async () => {
    fakeFiles();
    show(activity('garmin:short'));
    expect(await screen.findByText('Laps', { selector: '.section-title' })).toBeTruthy();
    expect(headers()).toEqual(['Lap', 'Distance', 'Time', 'Pace', 'HR']);
    expect(within(table()).getAllByRole('row').slice(1).map((row) => row.textContent)).toEqual([
      '1400 m2:135:33/km150',
      '2400 m2:135:33/km150',
      '3300 m1:405:33/km150',
    ]);
    expect(screen.queryByRole('group', { name: 'Table' })).toBeNull();
  });

  it('shows the km splits of a longer run and switches to its laps', async () => {
    fakeFiles();
    show(activity('garmin:long'));
    expect(await screen.findByText('Km splits', { selector: '.section-title' })).toBeTruthy();
    expect(headers()).toEqual(['Km', 'Distance', 'Time', 'Pace', 'HR', 'Climb']);
    expect(within(table()).getAllByRole('row').slice(1).map((row) => row.textContent)).toEqual([
      '11.0 km5:335:33/km1500 m',
      '21.0 km5:335:33/km1500 m',
      '31.0 km5:335:33/km1500 m',
      '4300 m1:405:33/km1500 m',
    ]);
    fireEvent.click(within(screen.getByRole('group', { name: 'Table' })).getByRole('button', { name: 'Laps' }));
    expect(screen.getByText('Laps', { selector: '.section-title' })).toBeTruthy();
    expect(headers()).toEqual(['Lap', 'Distance', 'Time', 'Pace', 'HR']);
  });
});

describe('ActivityDetail: against the plan', () => {
  it('lines the laps up with the planned steps and writes the notes', async () => {
    fakeFiles();
    const intervals: Session = run(1, 'intervals', 3.3, {
      title: '3 × 1100 m',
      workout: { steps: [{ kind: 'repeat', times: 3, steps: [{ kind: 'work', zone: 'I', distanceM: 1100 }] }] },
    });
    show(activity('garmin:long'), { planned: intervals });
    expect(screen.getByRole('button', { name: '3 × 1100 m' })).toBeTruthy();
    expect(await screen.findByText('Steps and laps')).toBeTruthy();
    // 5:33/km is far slower than interval pace at VDOT 50: every rep is off target.
    expect(screen.getByRole('group', { name: '0 of 3 on target' }).textContent).toBe('5:33 ↓5:33 ↓5:33 ↓');
    expect(screen.getByText('0 of 3 reps on target, 3 slower.')).toBeTruthy();
    expect(screen.getByText('Distance as planned (0 %).').closest('li')?.className).toBe('note-good');
    const distanceRow = screen.getByRole('row', { name: /^Distance/ });
    expect(distanceRow.textContent).toBe('Distance3.3 km3.3 km±0 km');
  });
});
