import { fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { HealthCard } from './HealthCard';
import { healthDays } from './healthFixtures';
import { healthPeriodKey, offeredHealthPeriods } from './healthPeriods';
import { healthTrends } from './healthSeries';
import { usualDelta } from './usualDelta';

const asOf = '2026-03-10';

afterEach(() => {
  window.localStorage.clear();
  vi.restoreAllMocks();
});

describe('offered periods', () => {
  it.each([
    [40, ['1M', '3M']],
    [80, ['1M', '3M']],
    [170, ['1M', '3M', '6M']],
    [400, ['1M', '3M', '6M', '12M']],
    [0, ['1M', '3M']],
  ])('%s days of data offer %j', (count, ids) => {
    // The span counts from the first day to asOf, so n days give a span of n − 1.
    expect(offeredHealthPeriods(healthDays(asOf, count + 1), asOf).map((p) => p.id)).toEqual(ids);
  });
});

describe('usualDelta', () => {
  it.each([
    [{ recent: 51, baseline: 48, delta: 3 }, 'bpm', false, 0, { kind: 'delta', good: false, arrow: '▲', text: '3 bpm vs your usual (48)' }],
    [{ recent: 45, baseline: 48, delta: -3 }, 'bpm', false, 0, { kind: 'delta', good: true, arrow: '▼', text: '3 bpm vs your usual (48)' }],
    [{ recent: 70, baseline: 62.4, delta: 7.6 }, '', true, 0, { kind: 'delta', good: true, arrow: '▲', text: '8 vs your usual (62)' }],
    [{ recent: 48.4, baseline: 48, delta: 0.4 }, 'bpm', false, 0, { kind: 'text', text: '7-day avg · same as your usual' }],
    [{ recent: 48, baseline: null, delta: null }, 'bpm', false, 0, { kind: 'text', text: '7-day average' }],
  ] as const)('%j', (value, unit, upIsGood, decimals, note) => {
    expect(usualDelta(value, unit, upIsGood, decimals)).toEqual(note);
  });
});

describe('health trends', () => {
  it('falls back to the nightly HRV where the weekly value is missing, for the line and the below-range test', () => {
    const days = healthDays(asOf, 60, (i) => ({ hrvWeekly: i >= 58 ? null : 60, hrvNight: i >= 58 ? 40 : 60 + (i % 3) }));
    const trends = healthTrends(days, asOf, 30, false);
    expect(trends.hrv.main.slice(-2)).toEqual([40, 40]);
    expect(trends.hrv.marked).toEqual([28, 29]);
    expect(trends.hrv.insight).toBe('7-day average below your usual range in 1 period (2 days) in the last 30 days');
  });

  it('reads no further back than a band or mean can reach', () => {
    const days = healthDays(asOf, 400, (i) => ({ restingHr: 44 + ((i * 7) % 9), sleepS: (6 + (i % 5) / 2) * 3600, hrvLow: i === 10 ? 40 : null, hrvHigh: i === 10 ? 80 : null }));
    const long = healthTrends(days, asOf, 30, true);
    const short = healthTrends(days.slice(-70), asOf, 30, true);
    expect(long.restingHr).toEqual(short.restingHr);
    expect(long.sleep).toEqual(short.sleep);
    expect(long.hrv.band.lower.every((value) => value === 40)).toBe(true);
  });

  it('counts resting heart rates above the band', () => {
    const days = healthDays(asOf, 60, (i) => ({ restingHr: i === 59 ? 60 : 48 + (i % 2) }));
    expect(healthTrends(days, asOf, 30, false).restingHr.insight).toBe('Above your usual range on 1 day in the last 30 days');
  });
});

describe('HealthCard', () => {
  const days = healthDays(asOf, 101, (i) => ({ restingHr: 48 + (i % 3), bodyBatteryMax: 80 + (i % 5), hrvStatus: 'BALANCED', hrvLow: 50, hrvHigh: 70 }));

  it('shows a stored period the data cannot fill as 3M', () => {
    window.localStorage.setItem(healthPeriodKey, '12M');
    render(<HealthCard health={days} asOf={asOf} />);
    const group = screen.getByRole('group', { name: 'Recovery charts period' });
    expect(within(group).getAllByRole('button').map((b) => b.textContent)).toEqual(['1M', '3M']);
    expect(within(group).getByRole('button', { name: '3M' }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByText('Within your usual range for the last 91 mornings')).toBeTruthy();
  });

  it('keeps a chosen period in local storage', () => {
    render(<HealthCard health={days} asOf={asOf} part="charts" />);
    fireEvent.click(screen.getByRole('button', { name: '1M' }));
    expect(window.localStorage.getItem(healthPeriodKey)).toBe('1M');
    expect(screen.getByText('Within your usual range for the last 30 mornings')).toBeTruthy();
  });

  it('survives a storage that throws, keeping the choice for the session', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('denied');
    });
    render(<HealthCard health={days} asOf={asOf} part="charts" />);
    expect(screen.getByRole('button', { name: '3M' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: '1M' }));
    expect(screen.getByRole('button', { name: '1M' }).getAttribute('aria-pressed')).toBe('true');
  });

  it('shows the tiles with Garmin words and credit, and no period buttons', () => {
    const { container } = render(<HealthCard health={days} asOf={asOf} part="tiles" />);
    expect(screen.getByText('Recovery today')).toBeTruthy();
    expect(screen.getByText('From your Garmin watch · 7-day averages compared with your usual (days 8–60) · trends, not a diagnosis')).toBeTruthy();
    expect(screen.queryByRole('group')).toBeNull();
    expect([...container.querySelectorAll('.tile-label')].map((t) => t.textContent)).toEqual(['Resting heart rate', 'Overnight HRV', 'Sleep', 'Body Battery (morning)']);
    expect(container.querySelector('.status.status-good')?.textContent).toBe('balanced · usual 50–70');
    expect(screen.getByText('Health data: Garmin Connect')).toBeTruthy();
    expect(container.querySelector('figure')).toBeNull();
  });

  it('draws no chart from a single day but still shows the tiles', () => {
    const { container } = render(<HealthCard health={healthDays(asOf, 1)} asOf={asOf} />);
    expect(container.querySelectorAll('.tile').length).toBe(3);
    expect(container.querySelector('figure')).toBeNull();
    expect(screen.getByText('last night')).toBeTruthy();
  });

  it('gives no card when the last day is more than 60 days old', () => {
    const { container } = render(<HealthCard health={healthDays('2025-12-31', 30)} asOf={asOf} />);
    expect(container.innerHTML).toBe('');
  });
});
