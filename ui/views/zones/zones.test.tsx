import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Activity } from '../../engine/activities/activity';
import { heartRateProfile } from '../../engine/hr/hrProfile';
import { makeMetrics, runOn, testMetrics } from '../../engine/hr/hrFixtures';
import { hrZoneBounds } from '../../engine/hr/hrZones';
import type { ActivityMetrics, HrHistogram } from '../../engine/metrics/activityMetrics';
import type { Race } from '../../engine/types';
import { HrZonesCard, type HrZonesCardProps } from './HrZonesCard';
import { TimeInZonesCard } from './TimeInZonesCard';
import { formatZoneMinutes, lthrTestListSummary, noZonesText, watchDefaultZones, zone4Overlap } from './zoneTexts';

const today = '2026-11-04';
const testRun = runOn('2026-10-01', { id: 'test-1', name: '30 min test' });

/** Seconds at two heart rates, in one histogram. */
function hist(lowBpm: number, lowS: number, highBpm: number, highS: number): HrHistogram {
  const s = Array.from({ length: highBpm - lowBpm + 1 }, () => 0);
  s[0] = lowS;
  s[s.length - 1] = highS;
  return { from: lowBpm, s };
}

interface Fixture {
  activities: Activity[];
  metrics: Map<string, ActivityMetrics>;
}

/** One test (LTHR 160, max 190) and easy-paced runs in the last weeks, each with the given easy/above split in minutes. */
function fixture(easySplits: [number, number][] = [], maxHr = 190): Fixture {
  const activities: Activity[] = [testRun];
  const metrics = new Map<string, ActivityMetrics>([['test-1', testMetrics(160, { hrMax5s: maxHr })]]);
  easySplits.forEach(([easyMin, aboveMin], i) => {
    const run = runOn(`2026-10-${String(20 + i).padStart(2, '0')}`, { distanceM: 10_000, movingTimeS: 3300 });
    activities.push(run);
    metrics.set(run.id, makeMetrics({ hrHist: hist(130, easyMin * 60, 150, aboveMin * 60) }));
  });
  return { activities, metrics };
}

function zonesProps(f: Fixture, fields: Partial<HrZonesCardProps> = {}): HrZonesCardProps {
  return {
    activities: f.activities,
    metrics: f.metrics,
    pending: 0,
    hr: heartRateProfile(f.activities, f.metrics, [], fields.hr ? undefined : null),
    testDates: [],
    races: [],
    settingMaxHr: 190,
    easyFastSPerKm: 300,
    today,
    onExclude: vi.fn(async () => null),
    onUseMaxHr: vi.fn(async () => null),
    ...fields,
  };
}

describe('zone texts', () => {
  it.each([
    [90 * 60, '1 h 30'],
    [59.4 * 60, '59′'],
    [59.6 * 60, '1 h 00'],
    [0, '0′'],
    [125 * 60, '2 h 05'],
  ])('%s s read %s', (seconds, text) => {
    expect(formatZoneMinutes(seconds)).toBe(text);
  });

  it.each([
    [1, 0, '1 test used · each run is scored against the test before it'],
    [2, 1, '2 tests used, 1 left out · each run is scored against the test before it'],
    [0, 2, '0 tests used, 2 left out · each run is scored against the test before it'],
  ])('summarises %s used and %s left-out tests', (used, leftOut, text) => {
    expect(lthrTestListSummary(used, leftOut)).toBe(text);
  });

  it.each([
    [0, 'No 30′ test with heart rate found yet. Run one (15′ easy, 30′ all-out alone, 10′ easy) and your zones appear here.'],
    [1, 'The 30′ test found is left out: press “Use” below and your zones appear here.'],
    [2, 'Every 30′ test found is left out: press “Use” on one below and your zones appear here.'],
  ])('without a test in use, %s left out reads %s', (leftOut, text) => {
    expect(noZonesText(leftOut)).toBe(text);
  });

  it("finds which personal zones cover the watch's default zone 4", () => {
    expect(zone4Overlap(hrZoneBounds(160), 190)).toEqual({ from: 152, to: 170, zones: 'Z4 to Z5b' });
    expect(watchDefaultZones(190).map((z) => [z.lo, z.hi])).toEqual([[95, 113], [114, 132], [133, 151], [152, 170], [171, 190]]);
  });
});

describe('heart-rate zones card', () => {
  it('reads the worked example in its insight and subtitle', () => {
    render(<HrZonesCard {...zonesProps(fixture())} />);
    expect(screen.getByText("Easy running stays under 144 bpm. Garmin's default zones put 152–170 bpm in zone 4; for you that's Z4 to Z5b.")).toBeTruthy();
    expect(screen.getByText(/Garmin's defaults today, from max HR 190: Z1 95–113 · Z2 114–132 · Z3 133–151 · Z4 152–170 · Z5 171–190\./)).toBeTruthy();
    expect(screen.getByText('< 136')).toBeTruthy();
  });

  it('offers the measured maximum only when it differs from the one in force', () => {
    const { unmount } = render(<HrZonesCard {...zonesProps(fixture([], 190))} />);
    expect(screen.queryByRole('button', { name: /^Use/ })).toBeNull();
    unmount();
    const onUseMaxHr = vi.fn(async () => null);
    const props = zonesProps(fixture([], 195), { onUseMaxHr });
    const { rerender } = render(<HrZonesCard {...props} />);
    expect(screen.getByText(/settings say 190\./)).toBeTruthy();
    const use = screen.getByRole('button', { name: 'Use 195' });
    use.focus();
    fireEvent.click(use);
    expect(onUseMaxHr).toHaveBeenCalledWith(195);
    // Stored, the button leaves its line: the focus stays on the line.
    rerender(<HrZonesCard {...props} settingMaxHr={195} />);
    expect(screen.queryByRole('button', { name: /^Use/ })).toBeNull();
    expect(document.activeElement?.textContent).toBe('Max HR measured');
  });

  it.each([
    ['exactly 25 %', [[45, 15], [75, 25]] as [number, number][], false],
    ['26 %', [[74, 26]] as [number, number][], true],
  ])('an easy-run share of %s warns: %s', (_name, splits, warns) => {
    const { container } = render(<HrZonesCard {...zonesProps(fixture(splits))} />);
    const banner = container.querySelector('.easy-drift') as HTMLElement;
    expect(banner.classList.contains('banner-warning')).toBe(warns);
    expect(banner.textContent?.includes('Keep easy days under 144 bpm')).toBe(warns);
  });

  it('lists excluded tests and returns to its no-test state without one', () => {
    const f = fixture();
    const onExclude = vi.fn(async () => null);
    const hr = heartRateProfile(f.activities, f.metrics, [], '["test-1"]');
    const { unmount } = render(<HrZonesCard {...zonesProps(f, { hr, onExclude })} />);
    expect(screen.queryByText(/No 30′ test with heart rate found yet/)).toBeNull();
    expect(screen.getByText(noZonesText(1))).toBeTruthy();
    // Every test left out: the list stays, open, with "Use" to bring one back.
    expect(screen.getByText(lthrTestListSummary(0, 1)).closest('details')?.open).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Use' }));
    expect(onExclude).toHaveBeenCalledWith('test-1', false);
    unmount();
    expect(render(<TimeInZonesCard activities={f.activities} metrics={f.metrics} hr={hr} today={today} block={null} />).container.innerHTML).toBe('');
    const used = heartRateProfile(f.activities, f.metrics, []);
    render(<HrZonesCard {...zonesProps(f, { hr: used, onExclude })} />);
    fireEvent.click(screen.getByRole('button', { name: 'Leave out' }));
    expect(onExclude).toHaveBeenCalledWith('test-1', true);
  });

  it.each([
    ['Leave out', { onExclude: vi.fn(async () => 'the store is read-only') }],
    ['Use 195', { onUseMaxHr: vi.fn(async () => 'the store is read-only') }],
  ])('says where it was pressed that a refused “%s” was not saved', async (name, refusing) => {
    const f = fixture([], 195);
    render(<HrZonesCard {...zonesProps(f, { hr: heartRateProfile(f.activities, f.metrics, []), ...refusing })} />);
    fireEvent.click(screen.getByRole('button', { name }));
    expect((await screen.findByRole('alert')).textContent).toBe('Not saved: the store is read-only');
  });

  it('shows how far reading the files got while runs are pending', () => {
    const f = { activities: [runOn('2026-10-02')], metrics: new Map([['garmin:2026-10-02', makeMetrics()]]) };
    render(<HrZonesCard {...zonesProps(f, { pending: 3 })} />);
    expect(screen.getByRole('progressbar', { name: 'Activity files read' })).toBeTruthy();
    expect(screen.getByText('1 of 4 runs read')).toBeTruthy();
  });

  it('puts a race result beside the test in force', () => {
    const f = fixture();
    const raceRun = runOn('2026-10-25', { id: 'race-run', avgHr: 168.4 });
    const race: Race = { id: 'r', name: 'Autumn Half', date: '2026-10-25', lane: 'run', distanceM: 21_097.5, priority: 'A', resultTimeS: 5700 };
    render(<HrZonesCard {...zonesProps({ ...f, activities: [...f.activities, raceRun] }, { races: [race] })} />);
    expect(screen.getByText('Races, for context: Autumn Half averaged 168 bpm (105 % of LTHR then).')).toBeTruthy();
  });
});

describe('time-in-zones card', () => {
  it('sums the zones over the chosen weeks and names the shape against the block', () => {
    const f = fixture([[90, 10]]);
    render(<TimeInZonesCard activities={f.activities} metrics={f.metrics} hr={heartRateProfile(f.activities, f.metrics, [])} today={today} block={{ kind: 'recovery', name: 'Reset' }} />);
    expect(screen.getByText(/^90 % easy · 10 % moderate · 0 % hard/)).toBeTruthy();
    expect(screen.getByText('pyramidal')).toBeTruthy();
    expect(screen.getByText(/“Reset” calls for mostly easy/)).toBeTruthy();
    expect(screen.getByText(/Running, last 12 weeks: 1 h 40 over 1 run \(1 without heart rate\)\./)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '4 wk' }));
    expect(screen.getByText(/Running, last 4 weeks: 1 h 40 over 1 run\. Each run/)).toBeTruthy();
  });
});
