import { describe, expect, it } from 'vitest';
import { buildSession } from './buildSession';
import { hillNote, hillSprintNote } from './sessionLibrary';
import { repeat, step, type SessionSpec } from './sessionParts';
import type { BlockFocus, SessionType } from '../types';
import { flattenSteps } from './workout';

// VDOT 50, a 12 km day of a 60 km week, halfway through a build block without focus (band 3).
function sessionSpec(fields: Partial<SessionSpec> = {}): SessionSpec {
  return { dayKm: 12, weekKm: 60, progress: 0.5, cutback: false, blockKind: 'build', weekIndex: 2, vdot: 50, ...fields };
}

function focused(distance: BlockFocus['distance'], phase: SessionSpec['phase'], fields: Partial<SessionSpec> = {}): SessionSpec {
  return sessionSpec({ focus: { distance }, phase, stage: phase === 'specific' ? 'specific' : 'general', band: 3, ...fields });
}

const wrap = (m: number) => ({ first: { kind: 'warmup', zone: 'E', distanceM: m }, last: { kind: 'cooldown', zone: 'E', distanceM: m } });

describe('standard formats', () => {
  it.each([
    ['easy', sessionSpec(), 'Easy 12 km'],
    ['recovery', sessionSpec({ dayKm: 7.3 }), 'Recovery run 7.5 km'],
    ['mediumLong', sessionSpec({ dayKm: 14 }), 'Medium-long run 14 km'],
    ['strides', sessionSpec(), 'Easy 12 km + 6 strides'],
    ['intervals', sessionSpec(), 'Intervals 5×1 km @ I'],
    ['intervals', sessionSpec({ dayKm: 16, cutback: true }), 'Intervals 5×1 km @ I'],
    ['intervals', sessionSpec({ dayKm: 16 }), 'Intervals 7×1 km @ I'],
    ['intervals', sessionSpec({ dayKm: 5 }), 'Intervals 3×1 km @ I'],
    ['threshold', sessionSpec(), 'Threshold 3×2 km @ T'],
    ['threshold', sessionSpec({ dayKm: 16 }), 'Threshold 4×2 km @ T'],
    ['threshold', sessionSpec({ dayKm: 16, cutback: true }), 'Threshold 3×2 km @ T'],
    ['marathonPace', sessionSpec(), 'Marathon pace 8 km @ MP'],
    ['marathonPace', sessionSpec({ dayKm: 8 }), 'Marathon pace 6 km @ MP'],
    ['marathonPace', sessionSpec({ dayKm: 20, cutback: true }), 'Marathon pace 6 km @ MP'],
    ['halfMarathonPace', sessionSpec(), 'Half-marathon pace 8 km @ HMP'],
    ['halfMarathonPace', sessionSpec({ cutback: true }), 'Half-marathon pace 5 km @ HMP'],
    ['repetitions', sessionSpec(), 'Repetitions 10×400 m @ R'],
    ['repetitions', sessionSpec({ cutback: true, progress: 0 }), 'Repetitions 6×400 m @ R'],
    ['test', sessionSpec({ dayKm: 3 }), 'Fitness test: 30′ all-out'],
    ['long', sessionSpec({ dayKm: 20, weekIndex: 3 }), 'Long run 20 km (last 8 @ MP)'],
    ['long', sessionSpec({ dayKm: 30, weekIndex: 3, progress: 1 }), 'Long run 30 km (last 12 @ MP)'],
    ['long', sessionSpec({ dayKm: 20, weekIndex: 2 }), 'Long run 20 km'],
    ['long', sessionSpec({ dayKm: 20, weekIndex: 3, cutback: true }), 'Long run 20 km'],
    ['long', sessionSpec({ dayKm: 20, weekIndex: 3, progress: 0.2 }), 'Long run 20 km'],
    ['long', sessionSpec({ dayKm: 14, weekIndex: 3 }), 'Long run 14 km'],
    ['long', sessionSpec({ dayKm: 20, weekIndex: 3, blockKind: 'volume' }), 'Long run 20 km'],
  ] as [SessionType, SessionSpec, string][])('%s: %s', (type, s, title) => {
    expect(buildSession(type, s).title).toBe(title);
  });

  it.each([
    ['easy', [{ kind: 'steady', zone: 'E', distanceM: 12000 }]],
    ['strides', [{ kind: 'steady', zone: 'E', distanceM: 10800 }, repeat(6, [step('work', 'R', { distanceM: 100 }), step('recovery', 'jog', { distanceM: 100 })])]],
    ['test', [step('warmup', 'E', { durationS: 900 }), step('work', 'test', { durationS: 1800 }), step('cooldown', 'E', { durationS: 600 })]],
  ] as const)('%s builds its steps', (type, steps) => {
    expect(buildSession(type, sessionSpec()).workout.steps).toEqual(steps);
  });

  it.each([
    ['intervals', 2500],
    ['threshold', 2500],
    ['marathonPace', 2000],
    ['repetitions', 2000],
  ] as const)('%s warms up and cools down %i m each', (type, metres) => {
    const steps = buildSession(type, sessionSpec()).workout.steps;
    expect([steps[0], steps.at(-1)]).toEqual([wrap(metres).first, wrap(metres).last]);
  });

  it('finishes a build long run at marathon pace', () => {
    expect(buildSession('long', sessionSpec({ dayKm: 20, weekIndex: 3 })).workout.steps).toEqual([
      step('steady', 'E', { distanceM: 12000 }),
      step('work', 'M', { distanceM: 8000 }),
    ]);
  });

  it.each(['race', 'gym', 'ride', 'commute'] as const)('refuses %s, which is not a run session', (type) => {
    expect(() => buildSession(type, sessionSpec())).toThrow(`buildSession: '${type}' is not a run session`);
  });
});

describe('session library', () => {
  it.each([
    ['hills', sessionSpec(), 'Hill repeats 14×45″ uphill / 1′15″ jog down', 3500],
    ['hills', sessionSpec({ formatIndex: 0 }), 'Hill repeats 11×1′ uphill / 1′30″ jog down', 3500],
    ['hills', sessionSpec({ cutback: true, weekIndex: 3 }), 'Hill repeats 7×1′ uphill / 1′30″ jog down', 4500],
    ['fartlek', sessionSpec(), 'Fartlek 5×3′ / 2′ on / off', 3500],
    ['fartlek', sessionSpec({ weekIndex: 0 }), 'Fartlek 14×1′ / 1′ on / off', 3000],
    ['threshold', focused('marathon', 'threshold', { weekIndex: 3 }), 'Tempo run 6 km @ T', 3000],
    ['threshold', focused('marathon', 'threshold', { weekIndex: 3, cutback: true }), 'Threshold 5×1 km / 1′ @ T', 3000],
    ['intervals', focused('half', 'threshold', { weekIndex: 0 }), 'Intervals 4×1 km / 400 m @ I', 3000],
    ['repetitions', focused('marathon', 'speed', { weekIndex: 1 }), 'Repetitions 8×400 m / 400 m @ R', 3000],
    ['marathonPace', focused('marathon', 'specific', { weekIndex: 2 }), 'Marathon pace 8 km @ MP', 2000],
    ['marathonPace', focused('marathon', 'specific', { weekIndex: 3 }), 'Marathon pace 2×4 km / 1 km easy @ MP', 1500],
  ] as [SessionType, SessionSpec, string, number][])('%s: %s', (type, s, title, wrapM) => {
    const draft = buildSession(type, s);
    expect(draft.title).toBe(title);
    expect(draft.workout.steps[0]).toEqual(wrap(wrapM).first);
  });

  it('attaches the hill note to hill repeats', () => {
    expect(buildSession('hills', sessionSpec()).note).toBe(hillNote);
  });

  it('builds the progression run in three parts without a warm-up', () => {
    const draft = buildSession('progression', sessionSpec());
    expect(draft.title).toBe('Progression run 12 km (last 4.5 km: MP → T)');
    expect(draft.workout.steps).toEqual([
      step('steady', 'E', { distanceM: 7500 }),
      step('work', 'M', { distanceM: 3000 }),
      step('work', 'T', { distanceM: 1500 }),
    ]);
  });

  it('puts hill sprints after an easy run', () => {
    const draft = buildSession('hillSprints', sessionSpec());
    expect(draft.title).toBe('Easy 12 km + 7 hill sprints');
    expect(draft.note).toBe(hillSprintNote);
    expect(draft.workout.steps[0]).toEqual(step('steady', 'E', { distanceM: 10000 }));
    expect(buildSession('hillSprints', sessionSpec({ cutback: true })).title).toBe('Easy 12 km + 5 hill sprints');
  });

  it('leaves the quality types to the focus variants and standard formats without a phase', () => {
    expect(buildSession('threshold', sessionSpec({ focus: { distance: 'marathon' } })).title).toBe('Threshold 6 km @ T');
    expect(buildSession('marathonPace', sessionSpec({ blockKind: 'taper', focus: { distance: 'half' } })).title).toBe('Marathon pace 8 km @ MP');
  });
});

describe('focus variants and long runs', () => {
  it('caps 5k intervals in the specific phase by the I cap', () => {
    const draft = buildSession('intervals', focused('5k', 'specific'));
    expect(draft.title).toBe('Intervals 4×1 km @ I');
    expect(draft.workout.steps[1]).toEqual(repeat(4, [step('work', 'I', { distanceM: 1000 }), step('recovery', 'jog', { distanceM: 500 })]));
  });

  it.each([
    ['threshold', focused('half', undefined, { blockKind: 'taper' }), 'Threshold 3×2 km @ T'],
    ['threshold', focused('10k', undefined, { blockKind: 'taper', progress: 0.9 }), 'Threshold 2×3 km @ T'],
    ['halfMarathonPace', focused('half', undefined, { blockKind: 'taper', dayKm: 16 }), 'Half-marathon pace 2×4.5 km @ HMP'],
    ['repetitions', focused('5k', 'specific', { progress: 0 }), 'Repetitions 12×200 m @ R'],
    ['marathonPace', focused('marathon', undefined, { blockKind: 'taper', dayKm: 14, cutback: true }), 'Marathon pace 9 km @ MP'],
  ] as [SessionType, SessionSpec, string][])('%s: %s', (type, s, title) => {
    expect(buildSession(type, s).title).toBe(title);
  });

  it.each([
    ['a marathon finish in week 1', focused('marathon', 'specific', { dayKm: 26, weekIndex: 1 }), 'Long run 26 km (last 12 @ MP)'],
    ['marathon-pace blocks in week 3', focused('marathon', 'specific', { dayKm: 26, weekIndex: 3 }), 'Long run 26 km (3×4 km @ MP)'],
    ['a short finish in the threshold phase', focused('half', 'threshold', { dayKm: 20, weekIndex: 1 }), 'Long run 20 km (last 5 @ MP)'],
    ['threshold blocks at band 4', focused('10k', 'threshold', { dayKm: 20, band: 4 }), 'Long run 20 km (2×2 km @ T)'],
    ['an even week', focused('marathon', 'specific', { dayKm: 26, weekIndex: 2 }), 'Long run 26 km'],
    ['a half finish from the focus variants', focused('half', 'specific', { dayKm: 20, weekIndex: 1 }), 'Long run 20 km (last 6 @ HMP)'],
    ['a chosen easy variant', focused('marathon', 'specific', { dayKm: 26, weekIndex: 1, longVariant: 'easy' }), 'Long run 26 km'],
    ['a chosen variant without focus', sessionSpec({ dayKm: 26, weekIndex: 3, longVariant: 'mpBlocks' }), 'Long run 26 km (last 8 @ MP)'],
    ['a chosen variant in a taper', focused('marathon', undefined, { blockKind: 'taper', dayKm: 26, weekIndex: 3, longVariant: 'mpBlocks' }), 'Long run 26 km'],
  ])('%s', (_, s, title) => {
    expect(buildSession('long', s).title).toBe(title);
  });

  it('places marathon-pace blocks after 60 % of the easy running', () => {
    const { steps } = buildSession('long', focused('marathon', 'specific', { dayKm: 26, weekIndex: 3 })).workout;
    expect(steps.map((s) => [s.kind, s.kind === 'repeat' ? 0 : s.distanceM])).toEqual([
      ['steady', 7000], ['work', 4000], ['steady', 1000], ['work', 4000], ['steady', 1000], ['work', 4000], ['steady', 5000],
    ]);
  });

  it('keeps every built run within its day for an ordinary day', () => {
    const types: SessionType[] = ['easy', 'strides', 'intervals', 'threshold', 'marathonPace', 'repetitions', 'progression'];
    for (const type of types) {
      const metres = flattenSteps(buildSession(type, sessionSpec()).workout).reduce((sum, s) => sum + (s.distanceM ?? 0), 0);
      expect(metres, type).toBeLessThanOrEqual(12000);
    }
  });
});
