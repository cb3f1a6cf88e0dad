import { describe, expect, it } from 'vitest';
import { type LthrTest, lthrOn } from './hrProfile';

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
