import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { DateField } from './DateField';

function renderField(props: { value?: string; max?: string } = {}) {
  const onChange = vi.fn();
  render(<DateField value={props.value ?? ''} max={props.max} onChange={onChange} ariaLabel="Race date" />);
  return { onChange, input: screen.getByRole('textbox', { name: 'Race date' }) as HTMLInputElement };
}

/** An owner that takes every date the field reports, as the views do. */
function StoringOwner({ initial, onChange }: { initial: string; onChange: (iso: string, entry: string) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <DateField
      value={value}
      onChange={(iso, entry) => {
        onChange(iso, entry);
        setValue(iso);
      }}
      ariaLabel="Race date"
    />
  );
}

const fieldOf = (input: HTMLElement) => input.closest('.date-field') as HTMLElement;
const calendarButton = () => screen.getByRole('button', { name: 'Open calendar' });

describe('DateField typing', () => {
  it('shows the value day first, with the field attributes', () => {
    const { input } = renderField({ value: '2026-12-02' });
    expect(input.value).toBe('02/12/2026');
    expect(input.placeholder).toBe('dd/mm/yyyy');
    expect(input.inputMode).toBe('numeric');
    expect(fieldOf(input).className).toBe('date-field');
    expect(input.hasAttribute('aria-invalid')).toBe(false);
  });

  it.each([
    ['31/04/2026', undefined],
    ['2026/02/05', undefined],
    ['5/2/', undefined],
    ['03/12/2026', '2026-12-02'],
  ])('%s (max %s) is marked invalid and reports no day', async (text, max) => {
    const { input, onChange } = renderField({ max });
    await userEvent.click(input);
    await userEvent.paste(text);
    expect(onChange.mock.calls).toEqual([['', max ? 'afterMax' : 'invalid']]);
    expect(fieldOf(input).className).toBe('date-field invalid');
    expect(input.getAttribute('aria-invalid')).toBe('true');
    expect(input.value).toBe(text);
  });

  it('reports a date up to max at once, while the text stays as typed', async () => {
    const { input, onChange } = renderField({ max: '2026-12-02' });
    await userEvent.type(input, '2.12.2026');
    expect(onChange.mock.calls.at(-1)).toEqual(['2026-12-02', 'date']);
    expect(onChange.mock.calls.filter(([iso]) => iso !== '')).toHaveLength(1);
    expect(input.value).toBe('2.12.2026');
    expect(fieldOf(input).className).toBe('date-field');
  });

  it('keeps the text as typed while an owner that stores the value takes it, and writes it day first on leaving', async () => {
    const onChange = vi.fn();
    render(<StoringOwner initial="" onChange={onChange} />);
    const input = screen.getByRole('textbox') as HTMLInputElement;
    await userEvent.type(input, '1/1/2020');
    expect(onChange.mock.calls.at(-1)).toEqual(['2020-01-01', 'date']);
    expect(input.value).toBe('1/1/2020');
    await userEvent.tab();
    expect(input.value).toBe('01/01/2020');
  });

  it('lets a four-digit year be typed key by key under a storing owner', async () => {
    const onChange = vi.fn();
    render(<StoringOwner initial="" onChange={onChange} />);
    const input = screen.getByRole('textbox') as HTMLInputElement;
    await userEvent.type(input, '03/12/2026');
    expect(input.value).toBe('03/12/2026');
    expect(onChange.mock.calls.at(-1)).toEqual(['2026-12-03', 'date']);
    expect(onChange.mock.calls.filter(([iso]) => iso !== '')).toHaveLength(1);
  });

  it('rewrites a two-digit year on leaving the field', async () => {
    const onChange = vi.fn();
    render(<StoringOwner initial="" onChange={onChange} />);
    const input = screen.getByRole('textbox') as HTMLInputElement;
    await userEvent.type(input, '5/2/26');
    expect(onChange.mock.calls.every(([iso]) => iso === '')).toBe(true);
    expect(onChange.mock.calls.at(-1)).toEqual(['', 'unfinished']);
    expect(input.value).toBe('5/2/26');
    expect(input.hasAttribute('aria-invalid')).toBe(false);
    await userEvent.tab();
    expect(onChange.mock.calls.at(-1)).toEqual(['2026-02-05', 'date']);
    expect(input.value).toBe('05/02/2026');
  });

  it('leaves an invalid text as typed under a storing owner', async () => {
    const onChange = vi.fn();
    render(<StoringOwner initial="2026-02-05" onChange={onChange} />);
    const input = screen.getByRole('textbox') as HTMLInputElement;
    await userEvent.clear(input);
    await userEvent.type(input, '31/02/2026');
    await userEvent.tab();
    expect(onChange.mock.calls.every(([iso]) => iso === '')).toBe(true);
    expect(onChange.mock.calls.at(-1)).toEqual(['', 'invalid']);
    expect(input.value).toBe('31/02/2026');
  });

  it('takes a new value from the owner in place of the typed text', async () => {
    const onChange = vi.fn();
    const { rerender } = render(<DateField value="2026-02-05" onChange={onChange} ariaLabel="Race date" />);
    const input = screen.getByRole('textbox') as HTMLInputElement;
    await userEvent.clear(input);
    await userEvent.type(input, '7/');
    rerender(<DateField value="2026-03-01" onChange={onChange} ariaLabel="Race date" />);
    expect(input.value).toBe('01/03/2026');
  });

  it('reports an emptied text, is not invalid, and stays empty on leaving', async () => {
    const { input, onChange } = renderField({ value: '2026-02-05' });
    await userEvent.clear(input);
    await userEvent.tab();
    expect(onChange.mock.calls).toEqual([['', 'empty']]);
    expect(input.value).toBe('');
    expect(fieldOf(input).className).toBe('date-field');
    expect(input.hasAttribute('aria-invalid')).toBe(false);
  });

  it.each([
    ['2026-2-5', undefined, '05/02/2026', false],
    ['5.2.26', undefined, '05/02/2026', false],
    ['3/12/26', '2026-12-02', '03/12/2026', true], // rewritten even after max, and still invalid
    ['5/2/', undefined, '5/2/', true],
    ['  ', undefined, '  ', false],
  ])('on leaving, %j (max %s) reads %j', async (text, max, shown, invalid) => {
    const { input } = renderField({ max });
    await userEvent.type(input, text);
    await userEvent.tab();
    expect(input.value).toBe(shown);
    expect(input.getAttribute('aria-invalid') === 'true').toBe(invalid);
  });
});

describe('DateField calendar', () => {
  it('opens and closes from its button', async () => {
    renderField({ value: '2026-02-05' });
    expect(calendarButton().getAttribute('aria-expanded')).toBe('false');
    expect(calendarButton().className).toBe('date-btn');
    await userEvent.click(calendarButton());
    expect(calendarButton().getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByRole('dialog', { name: 'Choose a date' })).toBeTruthy();
    await userEvent.click(calendarButton());
    expect(calendarButton().getAttribute('aria-expanded')).toBe('false');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('closes on a press outside the field, not on one inside it', async () => {
    render(
      <>
        <DateField value="2026-02-05" onChange={() => {}} ariaLabel="Race date" />
        <p>elsewhere</p>
      </>,
    );
    await userEvent.click(calendarButton());
    await userEvent.click(screen.getByRole('button', { name: 'Next month' }));
    await userEvent.click(screen.getByRole('textbox'));
    expect(screen.getByRole('dialog')).toBeTruthy();
    await userEvent.click(screen.getByText('elsewhere'));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('closes on Escape, gives the focus back to its button and keeps Escape from the layers below', async () => {
    const below = vi.fn((event: KeyboardEvent) => event.defaultPrevented);
    document.addEventListener('keydown', below);
    try {
      renderField({ value: '2026-02-05' });
      await userEvent.click(calendarButton());
      await userEvent.click(screen.getByRole('combobox', { name: 'Year' }));
      await userEvent.keyboard('{Escape}');
      expect(screen.queryByRole('dialog')).toBeNull();
      expect(document.activeElement).toBe(calendarButton());
      expect(below).toHaveReturnedWith(true);
    } finally {
      document.removeEventListener('keydown', below);
    }
  });

  it('picks a day: reports it, shows it, closes and focuses the button', async () => {
    const { input, onChange } = renderField({ value: '2026-02-05' });
    await userEvent.click(calendarButton());
    await userEvent.click(screen.getByRole('button', { name: '02/03/2026' })); // a day of the next month
    expect(onChange.mock.calls).toEqual([['2026-03-02', 'date']]);
    expect(input.value).toBe('02/03/2026');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(calendarButton());
  });

  it.each([
    ['10/3/2026', '10/03/2026', 'March'], // the typed date when it reads as one
    ['10/3/', '05/02/2026', 'February'], // otherwise the value
  ])('after typing %j the calendar shows %s selected', async (text, selectedLabel, month) => {
    const { input } = renderField({ value: '2026-02-05' });
    await userEvent.clear(input);
    await userEvent.type(input, text);
    await userEvent.click(calendarButton());
    expect(screen.getByRole('button', { name: selectedLabel }).getAttribute('aria-pressed')).toBe('true');
    expect((screen.getByRole('combobox', { name: 'Month' }) as HTMLSelectElement).selectedOptions[0].text).toBe(month);
  });
});
