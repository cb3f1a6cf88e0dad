import { describe, expect, it } from 'vitest';
import { other, run } from '../checks/sessionFixtures';
import type { SessionType } from '../types';
import { sessionColor } from './classTables';

describe('sessionColor', () => {
  it.each([
    ['a ride, whatever its type', other(0, 'ride', 'race'), 'var(--phase-cycling)'],
    ['gym', other(0, 'gym', 'gym'), 'var(--axis)'],
    ['a race', run(0, 'race', 10), 'var(--text-primary)'],
    ['a fitness test', run(0, 'test', 6), 'var(--phase-taper)'],
  ])('colours %s', (_name, session, colour) => {
    expect(sessionColor(session)).toBe(colour);
  });

  it.each<[SessionType, string]>([
    ['intervals', 'var(--phase-specific)'],
    ['threshold', 'var(--phase-specific)'],
    ['marathonPace', 'var(--phase-specific)'],
    ['repetitions', 'var(--phase-specific)'],
    ['halfMarathonPace', 'var(--phase-aerobic)'],
    ['hills', 'var(--phase-aerobic)'],
    ['fartlek', 'var(--phase-aerobic)'],
    ['progression', 'var(--phase-aerobic)'],
    ['long', 'var(--phase-aerobic)'],
  ])('colours a %s run %s', (type, colour) => {
    expect(sessionColor(run(0, type, 10))).toBe(colour);
  });
});
