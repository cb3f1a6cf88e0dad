import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { maxHrRule } from '../../engine/activities/heartRateRange';
import { formatTime } from '../../engine/dates/durations';
import { type FieldReading, type NumberRule, numberBounds } from '../../engine/numbers/fieldBounds';
import { useDraft } from '../hooks/useDraft';
import { NumberField } from './NumberField';
import { TimeField } from './TimeField';

const weekKm: NumberRule = { label: 'Week km', bound: numberBounds.ledgerWeekKm, optional: true };
const repeat: NumberRule = { label: 'Repeat count', bound: numberBounds.repeatCount };
const stepKm: NumberRule = { label: 'Amount (km)', bound: numberBounds.stepKm };
const reference = { message: 'Reference time must look like 19:08 or 1:28:26, or stay empty.', optional: true };

/**
 * An owner that holds a value, as the forms do: it stores each accepted reading at once, and the field
 * shows the stored value in its written form once it is left.
 */
function Owner({ kind, rule, start }: { kind: 'number' | 'time'; rule: NumberRule | typeof reference; start: number | null }) {
  const [stored, setStored] = useState(start);
  const written = stored === null ? '' : kind === 'time' ? formatTime(stored) : String(stored);
  const draft = useDraft(written);
  const [refused, setRefused] = useState(false);
  const onText = (text: string, reading: FieldReading<number>) => {
    draft.setDraft(text);
    setRefused(!reading.ok);
    if (reading.ok) setStored(reading.value);
  };
  const props = { 'aria-label': 'Field', text: draft.text, onText, onBlur: () => draft.leave(refused) };
  return (
    <>
      {kind === 'time' ? <TimeField {...props} rule={reference} /> : <NumberField {...props} rule={rule as NumberRule} />}
      <output>{stored === null ? 'none' : stored}</output>
    </>
  );
}

describe('the typed fields', () => {
  it.each([
    ['12.5', 'number', weekKm, 'Week km must be a whole number from 0 to 250.'],
    ['7x2', 'number', weekKm, 'Week km must be a whole number from 0 to 250.'],
    ['', 'number', weekKm, { stored: 'none', shown: '' }],
    ['140', 'number', weekKm, { stored: '140', shown: '140' }],
    ['140', 'number', repeat, 'Repeat count must be a whole number from 1 to 99.'],
    ['2.5', 'number', repeat, 'Repeat count must be a whole number from 1 to 99.'],
    ['', 'number', repeat, 'Repeat count must be a whole number from 1 to 99.'],
    ['2.5', 'number', stepKm, { stored: '2.5', shown: '2.5' }],
    ['99999', 'number', stepKm, 'Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.'],
    ['1.234', 'number', stepKm, { stored: '1.234', shown: '1.234' }],
    ['1.2345', 'number', stepKm, 'Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.'],
    ['1e9', 'number', maxHrRule, 'Max heart rate should be a whole number from 140 to 230, or empty.'],
    ['', 'number', maxHrRule, { stored: 'none', shown: '' }],
    ['19:8', 'time', reference, { stored: '1148', shown: '19:08' }],
    ['19-8', 'time', reference, 'Reference time must look like 19:08 or 1:28:26, or stay empty.'],
  ] as const)('typed key by key, %j (%s) is kept as typed, then refused or stored as shown', async (typed, kind, rule, outcome) => {
    const user = userEvent.setup();
    render(<Owner kind={kind} rule={rule} start={kind === 'time' ? 1200 : 5} />);
    const field = screen.getByLabelText<HTMLInputElement>('Field');
    await user.click(field);
    await user.keyboard(`{Control>}a{/Control}{Backspace}${typed}`);
    expect(field.value).toBe(typed);
    await user.tab();
    if (typeof outcome === 'string') {
      expect(field.value).toBe(typed);
      expect(field.getAttribute('aria-invalid')).toBe('true');
      expect(screen.getByText(outcome).id).toBe(field.getAttribute('aria-describedby'));
    } else {
      expect([field.value, screen.getByRole('status').textContent]).toEqual([outcome.shown, outcome.stored]);
      expect(field.getAttribute('aria-invalid')).toBeNull();
    }
  });
});
