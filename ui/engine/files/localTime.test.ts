import { describe, expect, it } from 'vitest';
import { localTimestamp } from './localTime';

const instant = new Date('2024-03-05T06:00:09Z');

describe('localTimestamp', () => {
  it.each([
    [7200, '2024-03-05T08:00:09'],
    [0, '2024-03-05T06:00:09'],
    [-25200, '2024-03-04T23:00:09'],
  ])('shifts by the file offset %i', (offset, text) => {
    expect(localTimestamp(instant, offset)).toBe(text);
  });

  it('writes the machine time zone without an offset', () => {
    const expected: Record<string, string> = {
      UTC: '2024-03-05T06:00:09',
      'Pacific/Auckland': '2024-03-05T19:00:09',
      'America/Los_Angeles': '2024-03-04T22:00:09',
    };
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    expect(localTimestamp(instant, null)).toBe(expected[zone] ?? expected.UTC);
    expect(localTimestamp(instant)).toBe(localTimestamp(instant, null));
  });
});
