import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { todayIso, useToday } from './today';

// Runs under several TZ values (see vite.config.ts): each instant below falls on different local dates.
const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;

describe('todayIso', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    // instant, then the local date in UTC, Pacific/Auckland (+13 in summer) and America/Los_Angeles (−8)
    ['2026-03-05T03:00:00Z', { UTC: '2026-03-05', 'Pacific/Auckland': '2026-03-05', 'America/Los_Angeles': '2026-03-04' }],
    ['2026-03-05T11:30:00Z', { UTC: '2026-03-05', 'Pacific/Auckland': '2026-03-06', 'America/Los_Angeles': '2026-03-05' }],
    ['2026-12-31T23:30:00Z', { UTC: '2026-12-31', 'Pacific/Auckland': '2027-01-01', 'America/Los_Angeles': '2026-12-31' }],
    ['2028-03-01T05:00:00Z', { UTC: '2028-03-01', 'Pacific/Auckland': '2028-03-01', 'America/Los_Angeles': '2028-02-29' }],
  ])('at %s', (instant, byZone: Record<string, string>) => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(instant));
    expect(todayIso()).toBe(byZone[zone]);
  });

  it('reads the clock at every call', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-06-15T12:00:00Z'));
    const before = todayIso();
    vi.setSystemTime(new Date('2026-06-17T12:00:00Z'));
    expect(todayIso()).not.toBe(before);
  });
});

function ShownDay() {
  return <p>{useToday()}</p>;
}

describe('useToday', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] }));
  afterEach(() => vi.useRealTimers());

  it('draws the new day once midnight passes, with nothing pressed', () => {
    vi.setSystemTime(new Date(2026, 11, 31, 23, 59, 58));
    render(<ShownDay />);
    expect(screen.getByText('2026-12-31')).toBeTruthy();
    act(() => void vi.advanceTimersByTime(1000));
    expect(screen.getByText('2026-12-31')).toBeTruthy();
    act(() => void vi.advanceTimersByTime(2500));
    expect(screen.getByText('2027-01-01')).toBeTruthy();
    // And the next midnight after that.
    act(() => void vi.advanceTimersByTime(24 * 3600 * 1000));
    expect(screen.getByText('2027-01-02')).toBeTruthy();
  });

  it('reads the day within a minute when the clock jumps past midnight with the timer held back, as after a sleep', () => {
    vi.setSystemTime(new Date(2026, 5, 1, 22, 0, 0));
    render(<ShownDay />);
    // The machine sleeps: the clock moves on, the timers do not.
    vi.setSystemTime(new Date(2026, 5, 2, 7, 30, 0));
    act(() => void vi.advanceTimersByTime(60_000));
    expect(screen.getByText('2026-06-02')).toBeTruthy();
  });

  it('reads the day again as the window comes back, after a sleep that held the timer back', () => {
    vi.setSystemTime(new Date(2026, 5, 1, 22, 0, 0));
    render(<ShownDay />);
    vi.setSystemTime(new Date(2026, 5, 3, 7, 30, 0));
    expect(screen.getByText('2026-06-01')).toBeTruthy();
    act(() => void window.dispatchEvent(new Event('focus')));
    expect(screen.getByText('2026-06-03')).toBeTruthy();
  });
});
