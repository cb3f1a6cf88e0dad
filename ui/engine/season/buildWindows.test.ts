import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import { examplePlan } from '../week/weekFixtures';
import { buildWindows, currentWindow, goalRaces, windowGoalTarget, windowTitle } from './buildWindows';

const span = (w: { id: string; start: string; end: string }) => [w.id, w.start, w.end];

describe('buildWindows', () => {
  it('has no window without run blocks', () => {
    expect(buildWindows(makePlan({ races: [makeRace()] }))).toEqual([]);
  });

  it('reaches back from the goal race over the unbroken run blocks', () => {
    expect(buildWindows(examplePlan).map(span)).toEqual([['race:spring', '2026-01-05', '2026-04-06']]);
  });

  it('gives no window to a race without blocks in the 26 weeks before it, and skips a second race that week', () => {
    const plan = makePlan({
      blocks: [makeBlock({ startWeek: '2026-01-05', weeks: 8 }), makeBlock({ id: 'b2', startWeek: '2026-09-07', weeks: 4 })],
      races: [
        makeRace({ id: 'early', date: '2026-03-01', priority: 'A' }),
        makeRace({ id: 'twin', date: '2026-02-28', priority: 'C' }),
        makeRace({ id: 'far', date: '2027-06-06', priority: 'A' }),
        makeRace({ id: 'ride', lane: 'ride', date: '2026-10-04', priority: 'A' }),
      ],
      goals: [{ kind: 'race', id: 'g', label: 'Sub 3', raceId: 'twin', targetTimeS: 10_800 }],
    });
    expect(goalRaces(plan).map((r) => r.id)).toEqual(['twin', 'early', 'far']);
    expect(buildWindows(plan).map(span)).toEqual([['race:twin', '2026-01-05', '2026-02-23']]);
  });

  it('ends a race window in the race week even when the weeks before the race are not covered', () => {
    const plan = makePlan({ blocks: [makeBlock({ startWeek: '2026-01-05', weeks: 4 })], races: [makeRace({ date: '2026-03-15' })] });
    expect(buildWindows(plan).map(span)).toEqual([['race:r1', '2026-01-05', '2026-03-09']]);
  });

  it('opens a window after the last goal race, starting at the bound inside a running block', () => {
    const plan = makePlan({
      blocks: [makeBlock({ startWeek: '2026-01-05', weeks: 16 }), makeBlock({ id: 'b2', startWeek: '2026-04-27', weeks: 2 }), makeBlock({ id: 'b3', startWeek: '2026-06-01', weeks: 2 })],
      races: [makeRace({ date: '2026-03-08' })],
    });
    const windows = buildWindows(plan);
    expect(windows.map(span)).toEqual([
      ['race:r1', '2026-01-05', '2026-03-02'],
      ['open:2026-03-09', '2026-03-09', '2026-05-04'],
    ]);
    expect(windows.map(windowTitle)).toEqual(['City Marathon', 'After the last goal race']);
  });

  it('with no goal race has only the open window over the first unbroken stretch', () => {
    const plan = makePlan({ blocks: [makeBlock({ id: 'b2', startWeek: '2026-06-01', weeks: 2 }), makeBlock({ startWeek: '2026-03-02', weeks: 4 })] });
    expect(buildWindows(plan).map(span)).toEqual([['open:2026-03-02', '2026-03-02', '2026-03-23']]);
  });
});

describe('currentWindow and windowGoalTarget', () => {
  const windows = [
    { id: 'race:a', race: makeRace({ id: 'a' }), start: '2026-01-05', end: '2026-03-02' },
    { id: 'open:2026-03-09', race: null, start: '2026-03-09', end: '2026-04-27' },
  ];

  it.each([
    ['2026-03-04', 'race:a'],
    ['2026-03-09', 'open:2026-03-09'],
    ['2026-12-01', 'open:2026-03-09'],
  ])('on %s the current window is %s', (today, id) => {
    expect(currentWindow(windows, today)?.id).toBe(id);
  });

  it('is null without windows', () => {
    expect(currentWindow([], '2026-03-04')).toBeNull();
  });

  it('aims at the first plausible race goal of the window race', () => {
    const race = makeRace({ id: 'a', date: '2026-03-08' });
    const plan = makePlan({
      races: [race],
      goals: [
        { kind: 'race', id: 'g1', label: 'Sub 3', raceId: 'a', targetTimeS: 10_800 },
        { kind: 'race', id: 'g2', label: 'Sub 3:10', raceId: 'a', targetTimeS: 11_400 },
      ],
    });
    expect(windowGoalTarget(plan, { ...windows[0], race })?.label).toBe('Sub 3');
    expect(windowGoalTarget(plan, windows[1])).toBeNull();
    expect(windowGoalTarget(plan, { ...windows[0], race: { ...race, distanceM: null } })).toBeNull();
  });
});
