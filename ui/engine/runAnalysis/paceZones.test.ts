import { describe, expect, it } from 'vitest';
import { paceMid, zonePace } from '../paces/paces';
import type { Workout } from '../types';
import { point, runOf } from './fixtures';
import { paceZoneBands, paceZoneOf, plannedTimeInPaceZones, timeInPaceZones } from './paceZones';

const vdot = 50;
const mid = (zone: 'E' | 'M' | 'H' | 'T' | 'I' | 'R' | 'jog') => paceMid(zonePace(zone, vdot));

describe('paceZoneBands', () => {
  const bands = paceZoneBands(vdot);

  it('meets halfway between neighbouring middles, open at both ends', () => {
    expect(bands.map((band) => band.zone)).toEqual(['E', 'M', 'H', 'T', 'I', 'R']);
    expect(bands[0].slowS).toBe(Infinity);
    expect(bands[0].fastS).toBeCloseTo((mid('E') + mid('M')) / 2, 9);
    expect(bands[3]).toEqual({ zone: 'T', slowS: (mid('T') + mid('H')) / 2, fastS: (mid('T') + mid('I')) / 2 });
    expect(bands[5].fastS).toBe(0);
  });

  it('puts a pace on a boundary in the slower zone, and anything out of range in the fastest', () => {
    bands.slice(1).forEach((band, i) => {
      expect(paceZoneOf(band.slowS, bands)).toBe(band.zone);
      expect(paceZoneOf(bands[i].fastS + 1e-9, bands)).toBe(bands[i].zone);
    });
    expect(paceZoneOf(5000, bands)).toBe('E');
    expect(paceZoneOf(0, bands)).toBe('R');
  });
});

describe('timeInPaceZones', () => {
  it('counts each second once its window spans 5 s: the first 4 s of a run count nowhere', () => {
    expect(timeInPaceZones(runOf([{ seconds: 600, paceS: mid('T') }]), vdot)).toEqual({ E: 0, M: 0, H: 0, T: 596, I: 0, R: 0 });
  });

  it('leaves out stops: a gap over 10 s, and the first seconds after it', () => {
    const zones = timeInPaceZones(runOf([{ seconds: 100, paceS: mid('E') }, { seconds: 100, paceS: mid('E'), pauseS: 11 }]), vdot);
    // After the stop, the sample that ends it and the next 4 s count nowhere.
    expect(zones.E).toBe(96 + 95);
  });

  it.each([
    [720, 96],
    [721, 0],
  ])('a window pace of %i s/km counts %i s (slower than 12:00/km counts nowhere)', (paceS, easyS) => {
    expect(timeInPaceZones(runOf([{ seconds: 100, paceS }]), vdot).E).toBe(easyS);
  });

  it('is all zero without distance samples', () => {
    expect(timeInPaceZones([point(0, null), point(5, null)], vdot)).toEqual({ E: 0, M: 0, H: 0, T: 0, I: 0, R: 0 });
  });
});

describe('plannedTimeInPaceZones', () => {
  it('counts jogs as easy and leaves hill and test steps out', () => {
    const workout: Workout = {
      steps: [
        { kind: 'warmup', zone: 'E', durationS: 600 },
        { kind: 'repeat', times: 3, steps: [{ kind: 'work', zone: 'I', distanceM: 1000 }, { kind: 'recovery', zone: 'jog', durationS: 90 }] },
        { kind: 'work', zone: 'hill', durationS: 60 },
        { kind: 'work', zone: 'test', distanceM: 1000 },
        { kind: 'cooldown', zone: 'E', durationS: 300 },
      ],
    };
    const zones = plannedTimeInPaceZones(workout, vdot);
    expect(Object.keys(zones)).toEqual(['E', 'M', 'H', 'T', 'I', 'R']);
    expect(zones).toEqual({ E: 600 + 270 + 300, M: 0, H: 0, T: 0, I: 3 * mid('I'), R: 0 });
  });
});
