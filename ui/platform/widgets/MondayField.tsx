import { useState } from 'react';
import { mondayOf } from '../../engine/dates/dates';
import { type DateEntry, DateField } from './DateField';

interface MondayFieldProps {
  /** The Monday of the chosen week, or "" for none. */
  monday: string;
  /** The Monday of the day the text stands for, or "" with the reason when it stands for none. */
  onChange: (monday: string, entry: DateEntry) => void;
  ariaLabel: string;
  /** The id of the owner's message that says why the date is refused, while it is shown: the field is then refused too. */
  describedBy?: string;
}

/**
 * A date field that stands for the week of the day typed. It keeps showing the day typed while that day is
 * in the chosen week: showing the Monday instead would rewrite the text under the person's fingers.
 */
export function MondayField({ monday, onChange, ariaLabel, describedBy }: MondayFieldProps) {
  const [typed, setTyped] = useState(monday);
  const shown = typed !== '' && monday !== '' && mondayOf(typed) === monday ? typed : monday;
  return (
    <DateField
      ariaLabel={ariaLabel}
      describedBy={describedBy}
      value={shown}
      onChange={(iso, entry) => {
        if (entry === 'date') setTyped(iso);
        onChange(entry === 'date' ? mondayOf(iso) : '', entry);
      }}
    />
  );
}
