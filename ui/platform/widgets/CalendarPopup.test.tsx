import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CalendarPopup } from './CalendarPopup';

// Local noon, so "today" is 15 June 2026 whatever the machine's zone.
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 5, 15, 12));
});

afterEach(() => {
  vi.useRealTimers();
});

function renderPopup(props: { value?: string; max?: string } = {}) {
  const onPick = vi.fn();
  render(<CalendarPopup value={props.value ?? ''} max={props.max} onPick={onPick} />);
  return { onPick };
}

const select = (name: string) => screen.getByRole('combobox', { name }) as HTMLSelectElement;
const shownMonth = () => `${select('Month').selectedOptions[0].text} ${select('Year').value}`;
const listedYears = () => [...select('Year').options].map((option) => Number(option.value));
const day = (dmy: string) => screen.getByRole('button', { name: dmy }) as HTMLButtonElement;
const nextMonth = () => screen.getByRole('button', { name: 'Next month' }) as HTMLButtonElement;

describe('CalendarPopup', () => {
  it.each([
    ['2024-09-30', undefined, 'September 2024'], // the value's month
    ['2024-09-30', '2023-01-10', 'September 2024'], // the value wins over max
    ['', '2025-03-20', 'March 2025'], // max's month when max is before today
    ['', '2027-03-20', 'June 2026'], // otherwise today's
    ['', undefined, 'June 2026'],
    ['5/2/26', undefined, 'June 2026'], // not an ISO date
  ])('with value %j and max %s first shows %s', (value, max, month) => {
    renderPopup({ value, max });
    expect(shownMonth()).toBe(month);
  });

  it('draws a labelled dialog with a Monday-first grid of 42 days', () => {
    renderPopup({ value: '2026-02-05' });
    const dialog = screen.getByRole('dialog', { name: 'Choose a date' });
    const grid = dialog.querySelector('.calendar-grid') as HTMLElement;
    expect([...grid.querySelectorAll('.calendar-dow')].map((cell) => cell.textContent)).toEqual([
      'Mo',
      'Tu',
      'We',
      'Th',
      'Fr',
      'Sa',
      'Su',
    ]);
    const days = within(grid).getAllByRole('button');
    expect(days).toHaveLength(42);
    expect(days[0].getAttribute('aria-label')).toBe('26/01/2026');
    expect(days[0].textContent).toBe('26');
    expect(days[6].textContent).toBe('1');
    expect(days[0].className).toBe('calendar-day outside');
    expect(days[10].className).toBe('calendar-day selected');
    expect(days[10].getAttribute('aria-pressed')).toBe('true');
    expect(days.filter((cell) => cell.hasAttribute('aria-pressed'))).toHaveLength(1);
    expect([...select('Month').options].map((option) => option.text)).toEqual([
      'January',
      'February',
      'March',
      'April',
      'May',
      'June',
      'July',
      'August',
      'September',
      'October',
      'November',
      'December',
    ]);
  });

  it("marks today's day", () => {
    renderPopup({ value: '2026-06-15' });
    expect(day('15/06/2026').className).toBe('calendar-day selected today');
    expect(day('16/06/2026').className).toBe('calendar-day');
  });

  it('picks days of the neighbouring months too', async () => {
    const { onPick } = renderPopup({ value: '2026-02-05' });
    await userEvent.click(day('26/01/2026'));
    await userEvent.click(day('08/03/2026'));
    expect(onPick.mock.calls).toEqual([['2026-01-26'], ['2026-03-08']]);
  });

  it('disables the days after max and Next month from the month of max on', async () => {
    const { onPick } = renderPopup({ value: '2026-12-01', max: '2026-12-02' });
    expect(day('02/12/2026').disabled).toBe(false);
    expect(day('03/12/2026').disabled).toBe(true);
    expect(day('01/01/2027').disabled).toBe(true);
    expect(nextMonth().disabled).toBe(true);
    await userEvent.click(day('03/12/2026'));
    expect(onPick).not.toHaveBeenCalled();

    await userEvent.click(screen.getByRole('button', { name: 'Previous month' }));
    expect(shownMonth()).toBe('November 2026');
    expect(nextMonth().disabled).toBe(false);
    await userEvent.click(nextMonth());
    expect(shownMonth()).toBe('December 2026');
  });

  it('pages across years and follows the month and year lists', async () => {
    renderPopup({ value: '2026-12-20' });
    await userEvent.click(nextMonth());
    expect(shownMonth()).toBe('January 2027');
    await userEvent.click(screen.getByRole('button', { name: 'Previous month' }));
    await userEvent.click(screen.getByRole('button', { name: 'Previous month' }));
    expect(shownMonth()).toBe('November 2026');
    await userEvent.selectOptions(select('Month'), 'March');
    await userEvent.selectOptions(select('Year'), '2019');
    expect(shownMonth()).toBe('March 2019');
    expect(day('01/03/2019').className).toBe('calendar-day');
  });

  it.each([
    ['', undefined, 2032, 1930], // today's year + 6 down to 1930
    ['', '2026-12-02', 2026, 1930], // from the year of max
    ['1925-05-01', '2026-12-02', 2026, 1925], // down to a shown year before 1930
    ['2035-05-01', undefined, 2035, 1930], // up to a shown year past the usual end
    ['2027-01-03', '2026-12-02', 2027, 1930], // a typed date after max
  ])('with value %j and max %s lists the years %i down to %i', (value, max, last, first) => {
    renderPopup({ value, max });
    const years = listedYears();
    expect(years[0]).toBe(last);
    expect(years.at(-1)).toBe(first);
    expect(years).toHaveLength(last - first + 1);
    expect(years).toEqual([...years].sort((a, b) => b - a));
  });

  it('keeps every shown year in the year list while paging past its usual end', async () => {
    renderPopup({ value: '2032-12-01' });
    await userEvent.click(nextMonth());
    expect(shownMonth()).toBe('January 2033');
    expect(listedYears()[0]).toBe(2033);
  });

  it('makes the days one Tab stop that the arrow keys move, into the next month and never past max', async () => {
    const { onPick } = renderPopup({ value: '2026-06-10', max: '2026-07-20' });
    const tabStops = () => [...document.querySelectorAll('.calendar-day')].filter((cell) => cell.getAttribute('tabindex') === '0');
    expect(tabStops()).toEqual([day('10/06/2026')]);
    day('10/06/2026').focus();
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    // The June page ends on 12 July: the fifth week down turns the page.
    await user.keyboard('{ArrowDown}{ArrowDown}{ArrowDown}{ArrowDown}');
    expect(shownMonth()).toBe('June 2026');
    await user.keyboard('{ArrowDown}');
    expect(shownMonth()).toBe('July 2026');
    expect(document.activeElement).toBe(day('15/07/2026'));
    // Past max, a key does nothing.
    await user.keyboard('{ArrowDown}{ArrowRight}{ArrowRight}{ArrowRight}{ArrowRight}{ArrowRight}{ArrowRight}');
    expect(document.activeElement).toBe(day('20/07/2026'));
    await user.keyboard('{ArrowUp}{ArrowLeft}');
    expect(document.activeElement).toBe(day('12/07/2026'));
    expect(tabStops()).toEqual([day('12/07/2026')]);
    await user.keyboard('{Enter}');
    expect(onPick).toHaveBeenCalledWith('2026-07-12');
  });
});
