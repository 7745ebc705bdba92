[cls]Message areas

%n--- %i-------- | %n--- %i--------
Select an area.
