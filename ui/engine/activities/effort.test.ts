import { describe, expect, it } from 'vitest';
import { makeActivity } from './activityFixtures';
import { fillHrEfforts, garminLoadScale, hrEffortFactors, hrTrimp, rescaleGarminLoads } from './effort';
import { roundTo } from '../numbers/rounding';

const range = { max: 190, rest: 60 };

function stravaPair(effort: number, load: number) {
  return makeActivity({ relativeEffort: effort, effortSource: 'strava', trainingLoad: load });
}

describe('Garmin load scale', () => {
  it('converts a load with the default scale below 10 pairs', () => {
    const pairs = Array.from({ length: 9 }, () => stravaPair(50, 200));
    const garmin = makeActivity({ id: 'garmin:1', trainingLoad: 145 });
    const [out] = rescaleGarminLoads([garmin, ...pairs]);
    expect(out).toMatchObject({ relativeEffort: 50, effortSource: 'garmin' });
    expect(garminLoadScale(pairs)).toBe(2.9);
  });

  it('uses the median ratio: the mean of the 5th and 6th of exactly 10', () => {
    const pairs = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10].map((r) => stravaPair(10, 10 * r));
    expect(garminLoadScale(pairs)).toBe(5.5);
    expect(garminLoadScale([...pairs, stravaPair(10, 1000)])).toBe(6);
  });

  it('leaves small efforts, zero efforts and non-Strava efforts out of calibration', () => {
    const ignored = [
      ...Array.from({ length: 10 }, () => stravaPair(5, 100)),
      ...Array.from({ length: 10 }, () => makeActivity({ relativeEffort: 40, effortSource: 'hr', trainingLoad: 100 })),
      ...Array.from({ length: 10 }, () => stravaPair(40, 0)),
    ];
    expect(garminLoadScale(ignored)).toBe(2.9);
  });

  it('never rescales an activity that has an effort, even 0, nor one without load', () => {
    const zero = makeActivity({ relativeEffort: 0, effortSource: 'strava', trainingLoad: 145 });
    const noLoad = makeActivity({ trainingLoad: 0 });
    const input = [zero, noLoad];
    const out = rescaleGarminLoads(input);
    expect(out[0]).toBe(zero);
    expect(out[1]).toBe(noLoad);
  });
});

describe('hrTrimp', () => {
  it.each([
    [3600, 60, 0],
    [3600, 190, 60 * Math.exp(1.92)],
    [3600, 250, 60 * Math.exp(1.92)],
    [3600, 125, 60 * 0.5 * Math.exp(0.96)],
    [0, 150, 0],
  ])('%i s at %i bpm', (moving, hr, expected) => {
    expect(hrTrimp(moving, hr, range)).toBeCloseTo(expected, 9);
  });

  it('is 0 when max is not above rest', () => {
    expect(hrTrimp(3600, 150, { max: 60, rest: 60 })).toBe(0);
  });
});

describe('heart-rate efforts', () => {
  const hrRun = (fields = {}) => makeActivity({ avgHr: 125, movingTimeS: 3600, ...fields });

  it('fills an effort with the default factor of its group', () => {
    const [run, ride, swim] = fillHrEfforts(
      [hrRun(), hrRun({ sport: 'ride' }), hrRun({ sport: 'swim' })],
      range,
    );
    const trimp = hrTrimp(3600, 125, range);
    expect(run).toMatchObject({ relativeEffort: roundTo(trimp * 0.4, 1), effortSource: 'hr' });
    expect(ride.relativeEffort).toBe(roundTo(trimp * 0.27, 1));
    expect(swim.relativeEffort).toBe(roundTo(trimp * 0.3, 1));
  });

  it('calibrates each group on its own from 10 Strava efforts of at least 600 s', () => {
    const trimp = hrTrimp(3600, 125, range);
    const calibration = Array.from({ length: 10 }, () => hrRun({ relativeEffort: trimp * 0.5, effortSource: 'strava' }));
    const short = Array.from({ length: 10 }, () =>
      hrRun({ sport: 'ride', movingTimeS: 599, relativeEffort: 100, effortSource: 'strava' }),
    );
    const factors = hrEffortFactors([...calibration, ...short], range);
    expect(factors.run).toBeCloseTo(0.5, 12);
    expect(factors.ride).toBe(0.27);
  });

  it.each([
    ['resting heart rate', hrRun({ avgHr: 60 })],
    ['no heart rate', hrRun({ avgHr: null })],
    ['no moving time', hrRun({ movingTimeS: 0 })],
    ['an effort already', hrRun({ relativeEffort: 0, effortSource: 'strava' })],
  ])('leaves an activity with %s unchanged', (_name, activity) => {
    expect(fillHrEfforts([activity], range)[0]).toBe(activity);
  });

  it('fills nothing when max is not above rest', () => {
    const activity = hrRun();
    expect(fillHrEfforts([activity], { max: 50, rest: 60 })[0]).toBe(activity);
  });
});
