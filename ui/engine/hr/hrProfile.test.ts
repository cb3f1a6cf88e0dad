import { describe, expect, it } from 'vitest';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { makeMetrics, runOn, testMetrics } from './hrFixtures';
import { findLthrTests, heartRateProfile, type LthrTest, lthrOn, measuredMaxHr } from './hrProfile';

const test = (date: string): LthrTest => ({ date, activityId: `garmin:${date}`, name: '30′ test', lthr: 160, distanceM: 7000 });

describe('lthrOn', () => {
  const tests = [test('2024-03-01'), test('2024-06-01')];

  it.each([
    ['2024-04-15', '2024-03-01'],
    ['2024-07-01', '2024-06-01'],
    ['2024-06-01T07:00:00', '2024-06-01'],
    ['2024-01-10', '2024-03-01'],
  ])('on %s the test of %s is in force', (date, expected) => {
    expect(lthrOn(tests, date)?.date).toBe(expected);
  });

  it('is null without tests', () => {
    expect(lthrOn([], '2024-01-10')).toBeNull();
  });
});

describe('findLthrTests', () => {
  it.each([
    ["30' Test", true],
    ['30′ test', true],
    ['30min test', true],
    ['30 MIN TEST', true],
    ['LTHR field test', true],
    ['Threshold test', true],
    ['Fitness test on the track', true],
    ['Test 30 min', true],
    ['3000m test', false],
    ['30 minutes test', false],
    ['Morning Run', false],
  ])('a run named %j is a test: %s', (name, isTest) => {
    const run = runOn('2024-03-01', { name });
    const metrics = new Map([[run.id, testMetrics(161.5)]]);
    expect(findLthrTests([run], metrics, [], new Set()).length).toBe(isTest ? 1 : 0);
  });

  it('takes any run on a fitness test date, whatever its name, with its LTHR rounded half up', () => {
    const run = runOn('2024-03-01', { name: 'Morning Run' });
    const metrics = new Map([[run.id, testMetrics(161.5)]]);
    expect(findLthrTests([run], metrics, ['2024-03-01'], new Set())).toEqual([
      { date: '2024-03-01', activityId: run.id, name: 'Morning Run', lthr: 162, distanceM: 7400 },
    ]);
  });

  it('skips rides, excluded runs and runs whose best 30 minutes give no heart rate', () => {
    const runs = [
      runOn('2024-03-01', { id: 'ride', sport: 'ride', name: 'Threshold test' }),
      runOn('2024-03-02', { id: 'excluded', name: 'Threshold test' }),
      runOn('2024-03-03', { id: 'few-samples', name: 'Threshold test' }),
      runOn('2024-03-04', { id: 'no-best30', name: 'Threshold test' }),
      runOn('2024-03-05', { id: 'unmeasured', name: 'Threshold test' }),
      runOn('2024-03-06', { id: 'kept', name: 'Threshold test' }),
    ];
    const metrics = new Map<string, ActivityMetrics>([
      ['ride', testMetrics(160)],
      ['excluded', testMetrics(160)],
      ['few-samples', testMetrics(null)],
      ['no-best30', makeMetrics()],
      ['kept', testMetrics(160)],
    ]);
    expect(findLthrTests(runs, metrics, [], new Set(['excluded'])).map((t) => t.activityId)).toEqual(['kept']);
  });

  it('sorts by date, oldest first, keeping the given order within a date', () => {
    const runs = [
      runOn('2024-06-01', { id: 'june', name: 'LTHR' }),
      runOn('2024-03-01', { id: 'march-a', name: 'LTHR', startLocal: '2024-03-01T18:00:00' }),
      runOn('2024-03-01', { id: 'march-b', name: 'LTHR', startLocal: '2024-03-01T06:00:00' }),
    ];
    const metrics = new Map(runs.map((run) => [run.id, testMetrics(160)]));
    expect(findLthrTests(runs, metrics, [], new Set()).map((t) => t.activityId)).toEqual(['march-a', 'march-b', 'june']);
  });
});

describe('measuredMaxHr', () => {
  it('takes the run with the highest 5-second heart rate, the first of equals, excluded tests too', () => {
    const runs = [
      runOn('2024-03-01', { id: 'a', name: 'Threshold test' }),
      runOn('2024-03-02', { id: 'b' }),
      runOn('2024-03-03', { id: 'ride', sport: 'ride' }),
      runOn('2024-03-04', { id: 'c' }),
    ];
    const metrics = new Map([
      ['a', makeMetrics({ hrMax5s: 191 })],
      ['b', makeMetrics({ hrMax5s: 185 })],
      ['ride', makeMetrics({ hrMax5s: 199 })],
      ['c', makeMetrics({ hrMax5s: 191 })],
    ]);
    expect(heartRateProfile(runs, metrics, [], '["a"]').maxHr).toEqual({
      bpm: 191,
      activityId: 'a',
      date: '2024-03-01',
      name: 'Threshold test',
    });
  });

  it('is null when no run has a heart rate above zero', () => {
    const runs = [runOn('2024-03-01', { id: 'a' }), runOn('2024-03-02', { id: 'b' }), runOn('2024-03-03', { id: 'c' })];
    const metrics = new Map([
      ['a', makeMetrics({ hrMax5s: 0 })],
      ['b', makeMetrics({ hrMax5s: null })],
    ]);
    expect(measuredMaxHr(runs, metrics)).toBeNull();
  });
});

describe('heartRateProfile', () => {
  const runs = [runOn('2024-03-01', { id: 'a', name: 'LTHR' }), runOn('2024-06-01', { id: 'b', name: 'LTHR' })];
  const metrics = new Map(runs.map((run) => [run.id, testMetrics(160, { hrMax5s: 180 })]));

  it.each([
    ['["a"]', ['a'], ['b']],
    ['["a","x"]', ['a', 'x'], ['b']],
    [undefined, [], ['a', 'b']],
    [null, [], ['a', 'b']],
    ['', [], ['a', 'b']],
    ['[]', [], ['a', 'b']],
    ['not json', [], ['a', 'b']],
    ['{"a":true}', [], ['a', 'b']],
    ['["a",1]', [], ['a', 'b']],
    ['"a"', [], ['a', 'b']],
  ])('the setting %j excludes %j', (setting, excluded, tests) => {
    const hr = heartRateProfile(runs, metrics, [], setting);
    expect([...hr.excluded]).toEqual(excluded);
    expect(hr.lthr.map((t) => t.activityId)).toEqual(tests);
    expect(hr.maxHr?.activityId).toBe('a');
  });
});
