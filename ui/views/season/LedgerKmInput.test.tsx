import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import { LedgerKmInput } from './LedgerKmInput';
import { ledgerRows, rowOf } from './ledgerFixtures';

const rows = ledgerRows('2026-02-18');
// Week 11 has 70 km typed in; week 13 follows the ramp at 72 km.
const typedIn = rowOf(rows, '2026-03-02');
const onRamp = rowOf(rows, '2026-03-16');

function renderInput(row: WindowWeek) {
  const onSetKm = vi.fn();
  render(<LedgerKmInput row={row} onSetKm={onSetKm} />);
  const input = screen.getByRole('textbox', { name: `Week ${row.n} km (up and down arrows: ±1)` }) as HTMLInputElement;
  input.focus();
  return { input, onSetKm };
}

describe('LedgerKmInput', () => {
  it('shows the target and says whether it was typed in or follows the ramp', () => {
    const { input } = renderInput(onRamp);
    expect(input.value).toBe('72');
    expect(input.className).toBe('');
    expect(input.title).toBe("From the block's ramp");
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('marks a typed-in week and resets it with its ↺ button', () => {
    const { input, onSetKm } = renderInput(typedIn);
    expect(input.className).toBe('overridden');
    expect(input.title).toBe("Typed in (empty it to go back to the block's ramp)");
    const reset = screen.getByRole('button', { name: "Week 11: back to the block's ramp" });
    expect(reset.title).toBe("Back to the block's ramp");
    expect(reset.textContent).toBe('↺');
    fireEvent.click(reset);
    expect(onSetKm).toHaveBeenCalledWith(typedIn, null);
  });

  it('hands the keyboard from ↺ to the week\'s km once the week is back on its ramp', () => {
    const onSetKm = vi.fn();
    const { rerender } = render(<LedgerKmInput row={typedIn} onSetKm={onSetKm} />);
    const reset = screen.getByRole('button', { name: "Week 11: back to the block's ramp" });
    reset.focus();
    fireEvent.click(reset);
    rerender(<LedgerKmInput row={{ ...typedIn, overridden: false }} onSetKm={onSetKm} />);
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'Week 11 km (up and down arrows: ±1)' }));
  });

  it.each(['12.5', '7x2', '251'])('keeps %j as typed, refuses it with the bound’s message and sets nothing', (typed) => {
    const { input, onSetKm } = renderInput(onRamp);
    fireEvent.change(input, { target: { value: typed } });
    input.blur();
    expect(input.value).toBe(typed);
    expect(input.getAttribute('aria-invalid')).toBe('true');
    expect(screen.getByText('Week km must be a whole number from 0 to 250.').id).toBe(input.getAttribute('aria-describedby'));
    expect(onSetKm).not.toHaveBeenCalled();
  });

  it('shows a target above the bound, set by the block itself, without a refusal', () => {
    const { input, onSetKm } = renderInput({ ...onRamp, targetKm: 900 });
    expect(input.value).toBe('900');
    expect(input.getAttribute('aria-invalid')).toBeNull();
    expect(screen.queryByText(/must be/)).toBeNull();
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    expect(onSetKm).toHaveBeenCalledWith(expect.anything(), 899);
  });

  it.each([
    ['a new km, on leaving', onRamp, '80', 'blur', [80]],
    ['a new km, on Enter', onRamp, '80', 'Enter', [80]],
    ['zero', onRamp, '0', 'blur', [0]],
    ['an empty field: back to the ramp', typedIn, '', 'blur', [null]],
    ['the current value: nothing', onRamp, '72', 'Enter', null],
    ['Escape drops the text, leaving then sets nothing', onRamp, '80', 'Escape', null],
  ] as const)('commits %s', (_, row, typed, leave, call) => {
    const { input, onSetKm } = renderInput(row);
    fireEvent.change(input, { target: { value: typed } });
    if (leave === 'blur') input.blur();
    else fireEvent.keyDown(input, { key: leave });
    if (leave === 'Escape') {
      expect(input.value).toBe(String(row.targetKm));
      input.blur();
    }
    expect(onSetKm.mock.calls).toEqual(call ? [[row, ...call]] : []);
    expect(document.activeElement).not.toBe(input);
  });

  it('commits once when Enter leaves the field', () => {
    const { input, onSetKm } = renderInput(onRamp);
    fireEvent.change(input, { target: { value: '66' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    input.blur();
    expect(onSetKm).toHaveBeenCalledTimes(1);
    expect(input.value).toBe('72');
  });

  it('keeps a refused km in the field when Enter leaves it', () => {
    const { input, onSetKm } = renderInput(onRamp);
    fireEvent.change(input, { target: { value: '300' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    input.blur();
    expect(input.value).toBe('300');
    expect(input.getAttribute('aria-invalid')).toBe('true');
    expect(onSetKm).not.toHaveBeenCalled();
  });

  it.each([
    ['ArrowUp', 72, [73]],
    ['ArrowDown', 72, [71]],
    ['ArrowDown', 1, [0]],
    ['ArrowDown', 0, null],
  ] as const)('%s on %d km sets at once: %o', (key, km, call) => {
    const row = { ...onRamp, targetKm: km };
    const { input, onSetKm } = renderInput(row);
    fireEvent.keyDown(input, { key });
    expect(onSetKm.mock.calls).toEqual(call ? [[row, ...call]] : []);
    expect(document.activeElement).toBe(input);
  });
});
