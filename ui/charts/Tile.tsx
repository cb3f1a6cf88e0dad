import type { ReactNode } from 'react';
import type { FormulaValues } from '../methods/formulaFill';
import { MethodLink } from '../methods/MethodLink';

export interface TileProps {
  label: string;
  value: ReactNode;
  unit?: string;
  note?: ReactNode;
  method?: string;
  methodValues?: FormulaValues;
}

export function Tile({ label, value, unit, note, method, methodValues }: TileProps) {
  return (
    <div className="tile">
      <div className="tile-label">
        {method ? (
          <MethodLink method={method} values={methodValues}>
            {label}
          </MethodLink>
        ) : (
          label
        )}
      </div>
      <div>
        <span className="tile-value">{value}</span>
        {unit && (
          <>
            {' '}
            <span className="tile-unit">{unit}</span>
          </>
        )}
      </div>
      {note !== undefined && note !== null && note !== '' && <div className="tile-note">{note}</div>}
    </div>
  );
}
