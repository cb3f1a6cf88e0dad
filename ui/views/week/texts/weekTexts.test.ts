import { describe, expect, it } from 'vitest';
import { makeActivity } from '../../../engine/activities/activityFixtures';
import { run } from '../../../engine/checks/sessionFixtures';
import { doneLabel } from './weekTexts';

describe('doneLabel', () => {
  const planned = run(0, 'easy', 8);
  it.each([
    ['a run against its plan', makeActivity(), planned, '✓ Run 10.0 km · 125 % of plan'],
    ['a session without distance', makeActivity({ sourceSportType: 'WeightTraining', distanceM: 0, movingTimeS: 2700 }), null, '✓ WeightTraining 45′'],
    [
      'a run stored before the bounds, without a share of the plan',
      makeActivity({ distanceM: 11_231_100, movingTimeS: 3600, avgSpeedMps: 3119.75 }),
      planned,
      '✓ Run 11231.1 km · ⚠ implausible values: left out of totals and Fitness',
    ],
    [
      'a watch left running for a day',
      makeActivity({ distanceM: 12_000, movingTimeS: 90_000, avgSpeedMps: 0.13 }),
      null,
      '✓ Run 12.0 km · ⚠ implausible values: left out of totals and Fitness',
    ],
  ])('%s', (_, activity, plannedSession, label) => {
    expect(doneLabel(activity, plannedSession)).toBe(label);
  });
});
