import { useState } from 'react';
import { mondayOf } from '../../../engine/dates/dates';
import { DateField } from '../../../shell/widgets/DateField';

interface MondayFieldProps {
  monday: string;
  onMonday: (monday: string) => void;
  ariaLabel: string;
}

/**
 * A date field that stands for the week of the date typed. It keeps showing the day typed while that day
 * is in the chosen week: handing the Monday back mid-typing ("25/02/26" on the way to "25/02/2026") would
 * rewrite the text under the person's fingers.
 */
export function MondayField({ monday, onMonday, ariaLabel }: MondayFieldProps) {
  const [typed, setTyped] = useState(monday);
  const shown = mondayOf(typed) === monday ? typed : monday;
  return (
    <DateField
      ariaLabel={ariaLabel}
      value={shown}
      onChange={(iso) => {
        setTyped(iso);
        onMonday(mondayOf(iso));
      }}
    />
  );
}
